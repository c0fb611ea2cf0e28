// The browser's figures for docs/performance.md, one JSON line each:
//   node web/tests/figures.mjs SITE SAVES_DIR [RUNS]
// - the first interactive frame after navigation, each run on an empty
//   profile (nothing cached), served from localhost;
// - the heaviest level (SAVES_DIR: tools/make_save's saves for it) played
//   with a finger held down at 540 x 960 under SwiftShader: the median and
//   p95 of the page's frame intervals and of the frames' own work;
// - the whole download, as served and gzip-compressed.
import { createServer } from "node:http";
import { mkdtempSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { extname, join, resolve } from "node:path";
import { gzipSync } from "node:zlib";
import puppeteer from "puppeteer-core";

const [siteArg, savesArg, runsArg] = process.argv.slice(2);
const site = resolve(siteArg || "build/web/site");
const saves = savesArg && resolve(savesArg, "save");
const runs = Number(runsArg || 5);
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".json": "application/json" };
const viewport = { width: 540, height: 960, deviceScaleFactor: 1, hasTouch: true, isMobile: true };

const server = createServer((req, res) => {
  const name = new URL(req.url, "http://x").pathname.slice(1) || "index.html";
  try {
    const body = readFileSync(join(site, name.replace(/\.\.+/g, "")));
    res.writeHead(200, { "content-type": types[extname(name)] || "application/octet-stream" }).end(body);
  } catch {
    res.writeHead(404).end();
  }
});
await new Promise((r) => server.listen(0, "127.0.0.1", r));
const origin = `http://127.0.0.1:${server.address().port}/`;

async function browserOn(profile) {
  const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
    "--autoplay-policy=no-user-gesture-required"];
  if (process.getuid() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true, userDataDir: profile, args });
}
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const p95 = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length * 0.95)];
const status = (page) => page.evaluate(() => window.harrowmere.status());

const firstFrames = [];
for (let i = 0; i < runs; ++i) {
  const profile = mkdtempSync(join(tmpdir(), "harrowmere-fig-"));
  const browser = await browserOn(profile);
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await page.goto(origin);
  await page.waitForFunction(() => window.harrowmere.firstFrameMs !== null, { timeout: 60000 });
  firstFrames.push(await page.evaluate(() => window.harrowmere.firstFrameMs));
  await browser.close();
  rmSync(profile, { recursive: true, force: true });
}
console.log(JSON.stringify({ figure: "firstInteractiveFrameMs", median: median(firstFrames), runs: firstFrames }));

if (saves) {
  const profile = mkdtempSync(join(tmpdir(), "harrowmere-fig-"));
  const browser = await browserOn(profile);
  let page = await browser.newPage();
  await page.setViewport(viewport);
  await page.goto(origin);
  await page.waitForFunction(() => window.harrowmere.state === "running", { timeout: 60000 });
  // The heaviest level's saves into the page's data folder, synced, then a reload starts from them.
  const files = Object.fromEntries(readdirSync(saves).map((n) => [n, [...readFileSync(join(saves, n))]]));
  await page.evaluate((files) => new Promise((done) => {
    for (const [name, bytes] of Object.entries(files)) FS.writeFile("/data/save/" + name, new Uint8Array(bytes));
    FS.syncfs(false, done);
  }), files);
  // The bot plays the level, as in the headless figures (?autoplay=1).
  const lines = [];
  page.on("console", (m) => lines.push(m.text()));
  await page.goto(origin + "?autoplay=1");
  await page.waitForFunction(() => window.harrowmere.state === "running", { timeout: 60000 });
  let s = await status(page);
  const level = s.levelIndex;
  const before = await page.evaluate(() => window.harrowmere.frames().length);
  const start = Date.now();
  while (!lines.some((l) => l.startsWith('{"level"')) && Date.now() - start < 300000) await new Promise((r) => setTimeout(r, 500));
  s = await status(page);
  const run = lines.find((l) => l.startsWith('{"level"'));
  const frames = (await page.evaluate(() => window.harrowmere.frames())).slice(before);
  const since = frames.map((f) => f[0]), work = frames.map((f) => f[1]);
  console.log(JSON.stringify({ figure: "heaviestLevelInBrowser", level, run: run && JSON.parse(run), frames: frames.length,
    frameMedianMs: median(since), frameP95Ms: p95(since), workMedianMs: median(work), workP95Ms: p95(work),
    sceneScaleMedian: median(frames.map((f) => f[2])) }));
  await browser.close();
  rmSync(profile, { recursive: true, force: true });
}

let raw = 0, gz = 0;
for (const name of readdirSync(site)) {
  const bytes = readFileSync(join(site, name));
  raw += bytes.length;
  gz += gzipSync(bytes, { level: 9 }).length;
}
console.log(JSON.stringify({ figure: "download", bytes: raw, gzipBytes: gz }));
server.close();
