// The browser build's figures: what the first visit downloads (gzip), and
// the time from opening the address to the splash's first frame, in
// headless Chromium (software WebGL) served from 127.0.0.1.
//   node bench/web_bench.mjs build/web/page [runs]
// (needs tests/web's node_modules: cd tests/web && npm ci)
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { serve, launch, waitFor } from "../tests/web/lib.mjs";

const folder = path.resolve(process.argv[2] || "build/web/page");
const runs = Number(process.argv[3] || 3);
const first = ["index.html", "page.css", "shell.js", "fireline.js", "fireline.wasm", "fireline.data"];
let total = 0;
for (const f of first) {
  const gz = zlib.gzipSync(fs.readFileSync(path.join(folder, f)), { level: 9 }).length;
  total += gz;
  console.log(`${f.padEnd(14)} ${(gz / 1024).toFixed(0).padStart(6)} KiB gzip`);
}
console.log(`first visit    ${(total / 1048576).toFixed(2)} MiB gzip`);

const site = await serve(folder);
const times = [];
for (let i = 0; i < runs; i++) {
  const browser = await launch();
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720 });
  await page.goto(site.url + "?nosw");
  await waitFor(page, () => window.fireline && window.fireline.firstFrameAt, null, "the first frame");
  times.push(await page.evaluate(() => window.fireline.firstFrameAt));
  await browser.close();
}
times.sort((a, b) => a - b);
console.log(`address to first frame: median ${(times[times.length >> 1] / 1000).toFixed(2)} s over ${runs} runs (${times.map((t) => (t / 1000).toFixed(2)).join(", ")})`);
await site.close();
