// The README's picture of the game on a phone: the browser build in
// headless Chromium at a phone's landscape viewport (915x412 CSS pixels,
// device scale 2.6, touch, a notch's safe area on the left), level 1
// reached with finger taps, the player walking forward and firing.
//   node scripts/web-screenshot.mjs build/web/page docs/screenshots/phone_level_in_play.png
// (needs tests/web's node_modules: cd tests/web && npm ci)
import path from "node:path";
import { serve, launch, waitFor } from "../tests/web/lib.mjs";

const [folder, out] = process.argv.slice(2);
if (!folder || !out) {
  console.error("usage: node scripts/web-screenshot.mjs PAGE_FOLDER OUT.png");
  process.exit(2);
}
const site = await serve(path.resolve(folder));
const browser = await launch();
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 915, height: 412, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true,
    isLandscape: true });
  const client = await page.target().createCDPSession();
  await client.send("Emulation.setSafeAreaInsetsOverride", { insets: { left: 32, right: 0, top: 0, bottom: 12 } });
  await page.goto(site.url + "?nosw");
  const active = (p) => waitFor(page, (q) => {
    const a = window.fireline.drive({ cmd: "object", path: q });
    return a && a.ok && a.value.activeInHierarchy;
  }, p, p + " to show");
  const where = (p) => page.evaluate((q) => {
    const o = window.fireline.drive({ cmd: "object", path: q }).value;
    return window.fireline.toPage(o.position[0], o.position[1]);
  }, p);
  const tap = async (p) => {
    await active(p);
    const [x, y] = await where(p);
    await page.touchscreen.tap(x, y);
  };
  await waitFor(page, () => window.fireline.state === "running", null, "the game to run");
  await waitFor(page, () => window.fireline.drive({ cmd: "scene" }).scene === "MainMenu", null, "the main menu");
  await tap("Canvas/MainMenuPanel/Play");
  await tap("LevelSelection/Levels/Level1");
  await tap("LevelSelection/StartMission/Play");
  await waitFor(page, () => window.fireline.drive({ cmd: "scene" }).scene === "GamePlay", null, "the level");
  await waitFor(page, () => !window.fireline.drive({ cmd: "object", path: "UI/PleaseWait" }).value.activeInHierarchy,
    null, "the cover to go");
  await tap("UI/MissionPanel/Accept");
  await waitFor(page, () => window.fireline.drive({ cmd: "find", tag: "Player" }).value.length > 0, null,
    "the player to be placed");
  const controls = "UI/GamePlay/Controls/GunControls/TouchControls/";
  await active(controls + "Fire");
  const stick = await where(controls + "Movement"), fire = await where(controls + "Fire");
  const point = (p, id) => ({ x: p[0], y: p[1], id, radiusX: 8, radiusY: 8, force: 1 });
  const pushed = [stick[0], stick[1] - 30];
  await client.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [point(stick, 1)] });
  await client.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [point(pushed, 1)] });
  await client.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [point(pushed, 1), point(fire, 2)] });
  const t = (await page.evaluate(() => window.fireline.drive({ cmd: "scene" }))).time;
  await waitFor(page, (s) => window.fireline.drive({ cmd: "scene" }).time > s + 1.5, t, "a moment of play");
  // Half the phone's pixels: the shape is what the picture is for.
  await page.screenshot({ path: out, clip: { x: 0, y: 0, width: 915, height: 412, scale: 0.5 } });
  await client.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  console.log(out);
} finally {
  await browser.close();
  await site.close();
}
