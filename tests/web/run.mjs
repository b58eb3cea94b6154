// The browser build's tests, in headless Chromium:
//   node run.mjs PAGE_FOLDER NATIVE_FIRELINE [test name ...]
// Every wait is on the game's own state (with a bound that only stops a
// stuck run); nothing here depends on the machine's speed.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { serve, launch, withBrowser, waitFor, check } from "./lib.mjs";

const [folder, nativeFireline, ...only] = process.argv.slice(2);
if (!folder || !nativeFireline) {
  console.error("usage: node run.mjs PAGE_FOLDER NATIVE_FIRELINE [test ...]");
  process.exit(2);
}
const site = await serve(path.resolve(folder));
const tests = [];
const test = (name, body) => tests.push({ name, body });
// A test with a browser of its own (launch's options), closed whatever happens.
const browserTest = (name, options, body) => test(name, () => withBrowser(options, body));
const step = (what) => console.log("  " + what);

const PHONE = { width: 412, height: 915, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true };
const LANDSCAPE = { ...PHONE, width: PHONE.height, height: PHONE.width, isLandscape: true };

async function open(browser, query = "", viewport = { width: 1280, height: 720 }, before) {
  const page = await browser.newPage();
  page.on("pageerror", (e) => console.log("  page error:", e.message));
  await page.setViewport(viewport);
  if (before) await before(page);
  await page.goto(site.url + "?nosw" + (query ? "&" + query : ""));
  return page;
}

const running = (page) => waitFor(page, () => window.fireline && window.fireline.state === "running", null,
  "the game to run");
const drive = (page, command) => page.evaluate((c) => window.fireline.drive(c), command);
const sceneIs = (page, name) => waitFor(page, (n) => window.fireline.drive({ cmd: "scene" }).scene === n, name,
  "scene " + name);

const shown = (page, objectPath) => waitFor(page, (p) => {
  const a = window.fireline.drive({ cmd: "object", path: p });
  return a && a.ok && a.value.activeInHierarchy;
}, objectPath, objectPath + " to show");

// A real finger tap (touch events) on the object at `objectPath`, once it is active.
async function tap(page, objectPath) {
  await shown(page, objectPath);
  const [x, y] = await pagePoint(page, objectPath);
  await page.touchscreen.tap(x, y);
}

async function pagePoint(page, objectPath) {
  return page.evaluate((p) => {
    const o = window.fireline.drive({ cmd: "object", path: p }).value;
    return window.fireline.toPage(o.position[0], o.position[1]);
  }, objectPath);
}

// How many distinct colours a screenshot has: a blank page has one or two.
async function colours(page) {
  const shot = await page.screenshot({ encoding: "base64" });
  return page.evaluate(async (data) => {
    const blob = await (await fetch("data:image/png;base64," + data)).blob();
    const bitmap = await createImageBitmap(blob);
    const c = new OffscreenCanvas(bitmap.width, bitmap.height).getContext("2d");
    c.drawImage(bitmap, 0, 0);
    const px = c.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const seen = new Set();
    for (let i = 0; i < px.length; i += 4 * 97) seen.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
    return seen.size;
  }, shot);
}

test("the autopilot wins levels 1 to 3 with the native build's event lines", async () => {
  const seed = 11;
  const data = fs.mkdtempSync(path.join(os.tmpdir(), "fl-native-"));
  const native = execFileSync(nativeFireline, ["--headless", "--autoplay", "3", "--seed", String(seed),
    "--data-dir", data], { encoding: "utf8", maxBuffer: 64 << 20 });
  fs.rmSync(data, { recursive: true, force: true });
  await withBrowser({}, async (browser) => {
    const page = await open(browser, `autoplay=3&seed=${seed}`);
    await waitFor(page, () => window.fireline.exitCode !== null, null, "the autopilot to end");
    const { output, exitCode } = await page.evaluate(() => ({ output: window.fireline.output,
      exitCode: window.fireline.exitCode }));
    const nativeLines = native.trimEnd().split("\n");
    check(exitCode === 0, "the autopilot did not win in the browser (exit code " + exitCode + ")");
    check(nativeLines.some((l) => l.includes("won levels 1 to 3")), "the native autopilot did not win");
    for (let i = 0; i < Math.max(nativeLines.length, output.length); i++)
      check(nativeLines[i] === output[i], `line ${i + 1} differs:\n  native:  ${nativeLines[i]}\n  browser: ${output[i]}`);
  });
});

browserTest("on a phone, fingers play: PLAY, level 1, the stick held while fire is tapped", {}, async (browser) => {
  const page = await open(browser, "", LANDSCAPE);
  await running(page);
  await sceneIs(page, "MainMenu");
  step("main menu");
  check((await colours(page)) > 8, "the menu's screenshot is blank");
  await tap(page, "Canvas/MainMenuPanel/Play");
  await sceneIs(page, "LevelSelection");
  step("level selection");
  await tap(page, "LevelSelection/Levels/Level1");
  await tap(page, "LevelSelection/StartMission/Play");
  await sceneIs(page, "GamePlay");
  // The cover over the level's start takes touches until it has gone.
  await waitFor(page, () => !window.fireline.drive({ cmd: "object", path: "UI/PleaseWait" }).value.activeInHierarchy,
    null, "the please-wait cover to go");
  await tap(page, "UI/MissionPanel/Accept");
  await waitFor(page, () => !window.fireline.drive({ cmd: "object", path: "UI/MissionPanel" }).value.activeInHierarchy,
    null, "the briefing to close");
  step("level 1, briefing accepted");
  const controls = await waitForControls(page);
  step("touch controls: " + JSON.stringify(controls));
  await waitFor(page, () => window.fireline.drive({ cmd: "find", tag: "Player" }).value.length > 0, null,
    "the player to be placed");
  const before = await playerState(page);
  // Finger 1 holds the stick pushed up (forward); finger 2 taps fire twice.
  const client = await page.target().createCDPSession();
  const stick = controls.stick, fire = controls.fire;
  const point = (p, id) => ({ x: p[0], y: p[1], id, radiusX: 8, radiusY: 8, force: 1 });
  const pushed = [stick[0], stick[1] - 40];
  await client.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [point(stick, 1)] });
  await client.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [point(pushed, 1)] });
  for (let i = 0; i < 2; i++) {
    await client.send("Input.dispatchTouchEvent", { type: "touchStart",
      touchPoints: [point(pushed, 1), point(fire, 2)] });
    await waitFrames(page, 3);
    await client.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [point(pushed, 1)] });
    await waitFrames(page, 3);
  }
  await waitFor(page, (b) => {
    const p = window.fireline.drive({ cmd: "find", tag: "Player" }).value[0].position;
    return Math.hypot(p[0] - b.position[0], p[2] - b.position[2]) > 0.5;
  }, before, "the player to move");
  step("the player moved");
  await waitFor(page, (b) => {
    let rounds = 0;
    for (let i = 0; ; i++) {
      const a = window.fireline.drive({ cmd: "get", type: "Weapon", field: "roundsInMagazine", index: i });
      if (!a.ok) break;
      rounds += a.value;
    }
    return rounds < b.rounds;
  }, before, "a shot to be fired (fewer rounds in the magazines)");
  step("the player fired");
  await client.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  check((await colours(page)) > 8, "the level's screenshot is blank");
  await page.screenshot({ path: path.join(os.tmpdir(), "fireline-web-phone.png") });
});

// The main menu's layout editor on a phone held sideways, reached by finger taps.
async function openLayoutEditor(browser, query = "") {
  const page = await open(browser, query, LANDSCAPE);
  await running(page);
  await sceneIs(page, "MainMenu");
  await tap(page, "Canvas/MainMenuPanel/Settings");
  await tap(page, "Canvas/settingPanel/Controls");
  return page;
}

browserTest("on a phone, the layout editor drags a control with a finger and stores it", {}, async (browser) => {
  const page = await openLayoutEditor(browser);
  const fire = "Canvas/customizationPanel/CustomizationContent/Fire";
  await shown(page, fire);
  const from = await pagePoint(page, fire);
  const to = [from[0] - 260, from[1] - 70];
  const client = await page.target().createCDPSession();
  const finger = (p) => [{ x: p[0], y: p[1], id: 1, radiusX: 8, radiusY: 8, force: 1 }];
  await client.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: finger(from) });
  for (let i = 1; i <= 5; i++) {
    const p = [from[0] + (to[0] - from[0]) * i / 5, from[1] + (to[1] - from[1]) * i / 5];
    await client.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: finger(p) });
    await waitFrames(page, 1);
  }
  await client.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await waitFor(page, (t) => {
    const [x, y] = (() => {
      const o = window.fireline.drive({ cmd: "object", path: "Canvas/customizationPanel/CustomizationContent/Fire" });
      return window.fireline.toPage(o.value.position[0], o.value.position[1]);
    })();
    return Math.hypot(x - t[0], y - t[1]) < 3;
  }, to, "the control to sit under the lifted finger");
  step(`fire dragged from ${JSON.stringify(from)} to ${JSON.stringify(to)}`);
  const stored = await page.evaluate((p) => {
    const get = (key, kind) => window.fireline.drive({ cmd: "store.get", key, kind }).value;
    const o = window.fireline.drive({ cmd: "object", path: p }).value;
    return { flag: get("Customized1", "string"), x: get("FireX", "float"), y: get("FireY", "float"),
      position: o.position };
  }, fire);
  check(stored.flag === "true", "the control is not marked customized: " + JSON.stringify(stored));
  check(Math.abs(stored.x - stored.position[0]) < 0.5 && Math.abs(stored.y - stored.position[1]) < 0.5,
    "the stored position is not where the control is: " + JSON.stringify(stored));
  const tools = await page.evaluate(() => window.fireline.drive({ cmd: "object",
    path: "Canvas/customizationPanel/CustomizationContent/Tools" }).value.activeInHierarchy);
  check(!tools, "the layout tools show without their setting");
});

browserTest("on a phone, with the layout tools, two fingers on a control resize it", {}, async (browser) => {
  const page = await openLayoutEditor(browser, "setting=controls.layoutTools=on");
  const jump = "Canvas/customizationPanel/CustomizationContent/Jump";
  await shown(page, "Canvas/customizationPanel/CustomizationContent/Tools");
  await shown(page, jump);
  const [x, y] = await pagePoint(page, jump);
  const client = await page.target().createCDPSession();
  const touch = (type, points) => client.send("Input.dispatchTouchEvent", { type,
    touchPoints: points.map(([px, id]) => ({ x: px, y, id, radiusX: 4, radiusY: 4, force: 1 })) });
  // Two fingers 20 px apart on the control, then the second moved out to 30 px: half as large again.
  await touch("touchStart", [[x - 10, 1]]);
  await waitFrames(page, 1);
  await touch("touchStart", [[x - 10, 1], [x + 10, 2]]);
  await waitFrames(page, 1);
  for (const out of [14, 18, 20]) {
    await touch("touchMove", [[x - 10, 1], [x + out, 2]]);
    await waitFrames(page, 1);
  }
  await touch("touchEnd", []);
  await waitFrames(page, 2);
  const size = (await drive(page, { cmd: "store.get", key: "JumpSize", kind: "float" })).value;
  step(`jump resized by a pinch to ${size}`);
  check(Math.abs(size - 1.5) < 0.05, "the size does not follow the fingers' spread: " + size);
  const flag = await drive(page, { cmd: "store.get", key: "Customized6", kind: "string" });
  check(!flag.value, "a pinch moved the control: " + JSON.stringify(flag));
});

test("progress survives a reload and a browser restart", async () => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "fl-chromium-"));
  const keys = ["levelUnlock", "score"];
  const read = (page) => page.evaluate((ks) => ks.map((k) => window.fireline.drive({ cmd: "store.get", key: k,
    kind: "int" }).value), keys);
  try {
    let browser = await launch({ userDataDir: profile });
    let page = await open(browser, "autoplay=1&seed=5");
    await waitFor(page, () => window.fireline.exitCode !== null && !window.fireline.storageBusy(), null,
      "the autopilot's progress to be stored");
    check(await page.evaluate(() => window.fireline.exitCode === 0), "the autopilot did not win level 1");
    const played = await read(page);
    check(played[0] >= 2 && played[1] > 0, "play wrote no progress: " + JSON.stringify(played));
    step("level 1 won and stored: " + JSON.stringify(played));
    // The player's page (no autopilot in its address), opened and reloaded.
    await page.goto(site.url + "?nosw");
    await running(page);
    await page.reload();
    await running(page);
    check(JSON.stringify(await read(page)) === JSON.stringify(played), "the progress is gone after a reload");
    step("kept over a reload");
    await browser.close();
    browser = await launch({ userDataDir: profile });
    page = await open(browser);
    await running(page);
    check(JSON.stringify(await read(page)) === JSON.stringify(played), "the progress is gone after a restart");
    await browser.close();
  } finally {
    fs.rmSync(profile, { recursive: true, force: true });
  }
});

browserTest("a phone held upright shows the turn-your-phone card, sideways the game", {}, async (browser) => {
  const page = await open(browser, "", PHONE);
  await running(page);
  const cardShown = () => page.evaluate(() => getComputedStyle(document.getElementById("turn")).display !== "none");
  check(await cardShown(), "no card in portrait");
  check((await page.evaluate(() => document.getElementById("turn").innerText)).includes("Turn your phone"),
    "the card does not say to turn the phone");
  await page.setViewport(LANDSCAPE);
  await waitFor(page, () => getComputedStyle(document.getElementById("turn")).display === "none", null,
    "the card to go in landscape");
});

browserTest("the phone's safe area keeps the controls clear of a notch, and taps follow them", {}, async (browser) => {
  const page = await open(browser, "", LANDSCAPE);
  await running(page);
  await sceneIs(page, "MainMenu");
  const button = "Canvas/MainMenuPanel/Settings";  // in the bottom-left corner
  const before = await pagePoint(page, button);
  const notch = { left: 48, bottom: 20, right: 36, top: 0 };  // CSS pixels
  const client = await page.target().createCDPSession();
  await client.send("Emulation.setSafeAreaInsetsOverride", { insets: notch });
  await waitFor(page, (n) => window.fireline.safeInsets()[0] === n.left * devicePixelRatio, notch,
    "the page to report the insets");
  const after = await pagePoint(page, button);
  step(`settings button ${JSON.stringify(before)} -> ${JSON.stringify(after)}`);
  // A corner control keeps its distance to the safe area's edges.
  check(Math.abs(after[0] - before[0] - notch.left) < 1, "not moved right by the left inset");
  check(Math.abs(before[1] - after[1] - notch.bottom) < 1, "not moved up by the bottom inset");
  await tap(page, button);
  await shown(page, "Canvas/settingPanel");
});

browserTest("without WebGL 2 the page says the browser cannot show the game", { webgl: false }, async (browser) => {
  const page = await open(browser);
  await waitFor(page, () => window.fireline && window.fireline.state === "problem", null, "the problem page");
  const text = await page.evaluate(() => document.getElementById("problem-text").innerText);
  check(text.startsWith("This browser cannot show the game: "), "unexpected text: " + text);
});

browserTest("without storage the game plays on with a notice that progress is not kept", {}, async (browser) => {
  const page = await open(browser, "", undefined, (p) => p.evaluateOnNewDocument(() => {
    Object.defineProperty(window, "indexedDB", { value: undefined });
  }));
  await running(page);
  const notice = await page.evaluate(() => {
    const n = document.getElementById("notice");
    return getComputedStyle(n).display !== "none" ? n.innerText : "";
  });
  check(notice.includes("Progress will not be kept"), "no notice: " + JSON.stringify(notice));
  check((await drive(page, { cmd: "store.set", key: "probe", kind: "int", value: 3 })).ok, "the store refuses");
});

browserTest("a download that fails offers a retry that then starts the game", {}, async (browser) => {
  let fail = true;
  const page = await open(browser, "", undefined, async (p) => {
    await p.setRequestInterception(true);
    p.on("request", (r) => (fail && r.url().includes("fireline.wasm") ? r.abort() : r.continue()));
  });
  await waitFor(page, () => window.fireline.state === "problem", null, "the problem page");
  check(await page.evaluate(() => !document.getElementById("retry").classList.contains("hidden")),
    "no retry button");
  fail = false;
  await page.click("#retry");
  await running(page);
});

// The main menu's connectivity probe goes through the page's fetch(): the
// menu's frames go on while the probe server holds its answer, the late
// answer gives the line a prompt one would, and a server that never answers
// gives "Connection Not Found" once the web time-out has passed.
browserTest("the cross-promotion probe waits beside the frames and answers through fetch", {}, async (browser) => {
  const probeUrl = site.url + "probe-page";
  const query = (extra) => "log-level=info&setting=" + encodeURIComponent("crosspromo.probeUrl=" + probeUrl) + extra;
  const logged = (p, text) => p.evaluate((t) => window.fireline.errors.some((l) => l.includes(t)), text);

  let answer;
  const held = new Promise((resolve) => (answer = resolve));
  // A time-out far beyond the test's waits: only the answer ends this probe.
  const page = await open(browser, query("&setting=web.totalTimeout%3D600"), undefined, async (p) => {
    await p.setRequestInterception(true);
    p.on("request", async (r) => {
      if (r.url() !== probeUrl) return r.continue();
      await held;
      r.respond({ status: 200, contentType: "text/html", headers: { "Access-Control-Allow-Origin": "*" },
        body: '<html itemscope itemtype="https://schema.org/WebPage"><head><title>probe</title></head></html>' });
    });
  });
  await running(page);
  await sceneIs(page, "MainMenu");
  await waitFrames(page, 30);
  check(!(await logged(page, "Connection")), "the probe answered before its server did");
  step("30 menu frames while the probe waits");
  answer();
  await waitFor(page, () => window.fireline.errors.some((l) => l.includes("Connection Found")), null,
    "Connection Found");
  check(!(await logged(page, "Connection Not Found")), "the probe also reported no connection");
  await page.close();

  // A server that takes the request and never answers: the web time-out ends it.
  const silent = await open(browser, query("&setting=web.totalTimeout%3D1"), undefined, async (p) => {
    await p.setRequestInterception(true);
    p.on("request", (r) => (r.url() === probeUrl ? undefined : r.continue()));
  });
  await running(silent);
  await sceneIs(silent, "MainMenu");
  await waitFor(silent, () => window.fireline.errors.some((l) => l.includes("Connection Not Found")), null,
    "Connection Not Found after the time-out");
  check(!(await logged(silent, "Connection Found")), "a silent server counted as a connection");
});

// --- helpers for the phone test ---

// The touch stick and fire button of the level, in page coordinates, once shown.
async function waitForControls(page) {
  const root = "UI/GamePlay/Controls/GunControls/TouchControls/";
  for (const name of ["Movement", "Fire"]) await shown(page, root + name);
  return { stick: await pagePoint(page, root + "Movement"), fire: await pagePoint(page, root + "Fire") };
}

// Where the player is, and the rounds left in all its guns' magazines.
async function playerState(page) {
  return page.evaluate(() => {
    const player = window.fireline.drive({ cmd: "find", tag: "Player" }).value[0];
    let rounds = 0;
    for (let i = 0; ; i++) {
      const a = window.fireline.drive({ cmd: "get", type: "Weapon", field: "roundsInMagazine", index: i });
      if (!a.ok) break;
      rounds += a.value;
    }
    return { position: player.position, rounds };
  });
}

async function waitFrames(page, n) {
  const start = await drive(page, { cmd: "scene" });
  await waitFor(page, (f) => window.fireline.drive({ cmd: "scene" }).frame >= f, start.frame + n, n + " frames");
}

let failed = 0;
for (const t of tests) {
  if (only.length && !only.some((o) => t.name.includes(o))) continue;
  const started = performance.now();
  const took = () => `(${((performance.now() - started) / 1000).toFixed(1)} s)`;
  try {
    await t.body();
    console.log("PASS", t.name, took());
  } catch (e) {
    failed++;
    console.log("FAIL", t.name, took() + ":", e.message);
  }
}
await site.close();
process.exit(failed ? 1 : 0);
