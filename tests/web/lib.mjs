// What the browser tests share: a static server for the built page, headless
// Chromium from Debian, and waits on the game's own state (never on time).
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import puppeteer from "puppeteer-core";

const TYPES = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml",
  ".png": "image/png" };

export function serve(folder) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://x");
    const file = path.join(folder, url.pathname === "/" ? "index.html" : decodeURIComponent(url.pathname));
    if (!file.startsWith(folder) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      return res.end();
    }
    const body = fs.readFileSync(file);
    res.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
      "Content-Length": body.length, "Cache-Control": "no-cache" });
    res.end(body);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
  })));
}

export const CHROMIUM = process.env.FIRELINE_CHROMIUM || "/usr/lib/chromium/chromium";

// userDataDir: keep the browser's storage across launches (a restart).
export async function launch({ userDataDir, webgl = true, extraArgs = [] } = {}) {
  const args = ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--mute-audio",
    "--autoplay-policy=no-user-gesture-required", "--disable-dev-shm-usage", "--no-first-run",
    "--disable-background-timer-throttling", "--disable-renderer-backgrounding", ...extraArgs];
  if (!webgl) args.push("--disable-webgl2", "--disable-3d-apis");
  return puppeteer.launch({ executablePath: CHROMIUM, headless: true, args, userDataDir,
    protocolTimeout: 600_000 });
}

// Runs `body` with a browser of `launch(options)`, closed afterwards whatever happens.
export async function withBrowser(options, body) {
  const browser = await launch(options);
  try {
    return await body(browser);
  } finally {
    await browser.close();
  }
}

// Polls the page until `predicate` (run in the page) is true. The bound is
// generous and only stops a run that is stuck; no test relies on speed.
export async function waitFor(page, predicate, arg, what) {
  try {
    await page.waitForFunction(predicate, { timeout: 480_000, polling: 100 }, arg);
  } catch (e) {
    const state = await page.evaluate(() => ({ state: window.fireline && window.fireline.state,
      errors: window.fireline && window.fireline.errors.slice(-5) })).catch(() => ({}));
    throw new Error(`gave up waiting for ${what} (${e.message}): ${JSON.stringify(state)}`);
  }
}

export function check(ok, message) {
  if (!ok) throw new Error(message);
}
