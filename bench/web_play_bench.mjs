// The browser build against the native one, in the same run on this machine:
// - game logic per frame: the autopilot wins levels 1 to 10 with one seed in
//   both, timed from the game's boot to its end over the frames it played;
//   the native boot (a one-frame run) is taken off;
// - level 10's frame time at 1280x720 with its view drawn: the native
//   window (window_fps --level 10 under Xvfb, software OpenGL, frames as
//   fast as they go) and the page in headless Chromium (SwiftShader WebGL,
//   the interval between display frames, which the browser holds to at
//   most 60 a second).
//   node bench/web_play_bench.mjs PAGE_FOLDER FIRELINE WINDOW_FPS [frames]
// e.g. node bench/web_play_bench.mjs build/web/page build/release/app/fireline \
//        build/release/app/window/window_fps
// (needs tests/web's node_modules: cd tests/web && npm ci; and xvfb-run)
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { serve, launch, waitFor } from "../tests/web/lib.mjs";

const [folder, fireline, windowFps, framesArg] = process.argv.slice(2);
if (!folder || !fireline || !windowFps) {
  console.error("usage: node bench/web_play_bench.mjs PAGE_FOLDER FIRELINE WINDOW_FPS [frames]");
  process.exit(2);
}
const frames = Number(framesArg || 300);
const seed = 11, levels = 10;
const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];
const ms = (s) => (s * 1000).toFixed(3) + " ms";

function timedNative(args) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), "fl-bench-"));
  const start = process.hrtime.bigint();
  const out = execFileSync(fireline, [...args, "--data-dir", data], { encoding: "utf8", maxBuffer: 64 << 20 });
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  fs.rmSync(data, { recursive: true, force: true });
  return { out, seconds };
}

// --- game logic per frame ---
const boot = median([0, 1, 2].map(() => timedNative(["--headless", "--frames", "1"]).seconds));
const native = timedNative(["--headless", "--autoplay", String(levels), "--seed", String(seed)]);
const site = await serve(path.resolve(folder));
let browser = await launch();
let page = await browser.newPage();
await page.setViewport({ width: 1280, height: 720 });
await page.goto(`${site.url}?nosw&autoplay=${levels}&seed=${seed}`);
await waitFor(page, () => window.fireline.exitCode !== null, null, "the autopilot to end");
const web = await page.evaluate(() => ({ output: window.fireline.output, exitCode: window.fireline.exitCode,
  seconds: (window.fireline.endedAt - window.fireline.bootedAt) / 1000 }));
await browser.close();
// The autopilot's last line counts the frames it played.
const framesOf = (lines) => Number(/(\d+) frames$/.exec(lines[lines.length - 1] || "")?.[1]);
const nativeLines = native.out.trimEnd().split("\n");
const nativeFrames = framesOf(nativeLines), webFrames = framesOf(web.output);
if (web.exitCode !== 0 || !nativeFrames || !webFrames) {
  console.error(`an autopilot run did not win (browser exit ${web.exitCode}): ${nativeLines.at(-1)} / ${web.output.at(-1)}`);
  process.exit(1);
}
// Both play the same game; the floating-point functions of the two C
// libraries differ in their last bits, so long runs may part a little.
const parted = nativeLines.findIndex((line, i) => line !== web.output[i]);
const nativeLogic = (native.seconds - boot) / nativeFrames, webLogic = web.seconds / webFrames;
console.log(`game logic, autopilot levels 1-${levels}: native ${nativeFrames} frames, browser ${webFrames} frames ` +
  `(event lines ${parted < 0 ? "the same" : "the same up to line " + parted}): ` +
  `native ${ms(nativeLogic)}, browser ${ms(webLogic)} a frame (x${(webLogic / nativeLogic).toFixed(2)})`);

// --- level 10 with its view drawn, 1280x720 ---
const report = execFileSync("xvfb-run", ["-a", "-s", "-screen 0 1280x720x24", windowFps, "--level", "10",
  "--frames", String(frames)], { encoding: "utf8" });
const nativeFrame = Number(/median frame ([\d.]+) ms/.exec(report)[1]) / 1000;
console.log("native window: " + report.trim());

browser = await launch();
page = await browser.newPage();
await page.setViewport({ width: 1280, height: 720 });
await page.goto(site.url + "?nosw");
const drive = (command) => page.evaluate((c) => window.fireline.drive(c), command);
const shows = (p) => waitFor(page, (q) => {
  const a = window.fireline.drive({ cmd: "object", path: q });
  return a && a.ok && a.value.activeInHierarchy;
}, p, p + " to show");
await waitFor(page, () => window.fireline.state === "running", null, "the game to run");
await drive({ cmd: "store.set", key: "levelUnlock", kind: "int", value: 10 });
await drive({ cmd: "load", scene: "LevelSelection" });
await shows("LevelSelection/Levels/Level10");
await drive({ cmd: "press", path: "LevelSelection/Levels/Level10" });
await shows("LevelSelection/StartMission/Play");
await drive({ cmd: "press", path: "LevelSelection/StartMission/Play" });
await waitFor(page, () => window.fireline.drive({ cmd: "scene" }).scene === "GamePlay", null, "the level");
await shows("UI/MissionPanel/Accept");
await drive({ cmd: "press", path: "UI/MissionPanel/Accept" });
const accepted = (await drive({ cmd: "scene" })).time;
await waitFor(page, (t) => window.fireline.drive({ cmd: "scene" }).time > t + 2, accepted, "2 s of play");
const intervals = await page.evaluate((n) => new Promise((done) => {
  const out = [];
  let last = 0;
  const tick = (t) => {
    if (last) out.push(t - last);
    last = t;
    if (out.length < n) requestAnimationFrame(tick); else done(out);
  };
  requestAnimationFrame(tick);
}), frames);
const webFrame = median(intervals) / 1000;
const level = (await drive({ cmd: "get", type: "LevelManager", field: "curLevel" })) || {};
await browser.close();
await site.close();
console.log(`level 10 at 1280x720 (${frames} frames, level field: ${JSON.stringify(level.value)}): ` +
  `native ${ms(nativeFrame)}, browser ${ms(webFrame)} a frame (x${(webFrame / nativeFrame).toFixed(2)})`);
