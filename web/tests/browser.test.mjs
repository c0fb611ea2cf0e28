// The browser game in headless Chromium (the system's, through
// puppeteer-core; no browser is downloaded), at phone size with touch: the
// first level played to a win with the finger alone, a buy and a merge by
// touch drags, progress kept over a reload, saves carried between the page
// and a native data folder both ways, a session recorded in the page that
// the native build replays to its end, the language switched in the
// pause menu, the back gesture and a hidden page pausing, a tab killed in a
// save loop leaving whole saves, a second tab turned away, and the page
// without WebGL 2. Screenshots of the start, run, fight and win screens go
// to HARROWMERE_SHOTS (default build/web/shots).
//   HARROWMERE_SITE=build/web/site HARROWMERE_NATIVE=build/sanitize/app/harrowmere node --test web/tests/browser.test.mjs
import { test, before, after, afterEach } from "node:test";
import assert from "node:assert/strict";
import { createServer } from "node:http";
import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { extname, join, normalize, resolve } from "node:path";
import puppeteer from "puppeteer-core";

const root = resolve(import.meta.dirname, "../..");
const site = resolve(root, process.env.HARROWMERE_SITE || "build/web/site");
const shots = resolve(root, process.env.HARROWMERE_SHOTS || "build/web/shots");
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
const native = resolve(root, process.env.HARROWMERE_NATIVE || "build/sanitize/app/harrowmere");
const saveFiles = ["progress.dat", "inventory.dat", "settings.dat"];
const viewport = { width: 540, height: 960, deviceScaleFactor: 1, hasTouch: true, isMobile: true };
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".json": "application/json",
  ".webmanifest": "application/manifest+json", ".png": "image/png", ".data": "application/octet-stream" };

let server, origin, profile, browser;
// What the server does: serve the site, refuse everything (offline), or serve
// the service worker of a later build.
const serving = { offline: false, swVersion: "" };

// A static server on a free loopback port, for this test alone.
function serve() {
  return new Promise((ready) => {
    const s = createServer((req, res) => {
      const path = normalize(decodeURIComponent(new URL(req.url, "http://x").pathname));
      const file = join(site, path.endsWith("/") ? path + "index.html" : path);
      if (!file.startsWith(site)) return res.writeHead(403).end();
      if (serving.offline) return res.destroy();
      try {
        let body = readFileSync(file);
        if (path === "/sw.js" && serving.swVersion)
          body = Buffer.from(body.toString().replace(/const VERSION = "[^"]*"/, `const VERSION = "${serving.swVersion}"`));
        res.writeHead(200, { "content-type": types[extname(file)] || "application/octet-stream", "cache-control": "no-cache" });
        res.end(body);
      } catch {
        res.writeHead(404).end();
      }
    });
    s.listen(0, "127.0.0.1", () => ready(s));
  });
}

async function launch() {
  const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
    "--autoplay-policy=no-user-gesture-required", `--window-size=${viewport.width},${viewport.height}`];
  // Chromium's sandbox refuses to start as root; as anyone else it stays on.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile, args });
}

// Every page a test opens is closed after it, passed or failed: an open
// page holds the tab lock the next test's page needs.
const opened = [];
async function open(b = browser, query = "") {
  const page = await b.newPage();
  opened.push(page);
  await page.setViewport(viewport);
  page.on("pageerror", (e) => console.log("page error:", e.message));
  // The browser reports a GL call it refused on the console, and draws on.
  page.glErrors = [];
  page.on("console", (m) => { if (/GL_INVALID|WebGL: /.test(m.text())) page.glErrors.push(m.text()); });
  await page.goto(origin + query, { waitUntil: "load" });
  return page;
}
const runNative = (args) =>
  execFileSync(native, args, { encoding: "utf8", maxBuffer: 1 << 28, stdio: ["ignore", "pipe", "inherit"] });
// What the native game makes of a data folder: its status after the boot's
// frame, which places no soldiers yet, and the game's first.
function nativeStatus(dataDir) {
  const file = join(dataDir, "status.json");
  runNative(["--headless", "--frames", "2", "--status-file", file, "--data-dir", dataDir]);
  return JSON.parse(readFileSync(file, "utf8"));
}
const progressOf = (s) => ({ levelIndex: s.levelIndex, coins: s.coins, cells: s.cells.map((c) => c.soldier) });

const status = (page) => page.evaluate(() => window.harrowmere.status());
async function until(page, what, predicate, timeout = 60000) {
  const start = Date.now();
  for (;;) {
    const s = await status(page);
    if (s && predicate(s)) return s;
    if (Date.now() - start > timeout) throw new Error(`timed out waiting for ${what}; last status: ${JSON.stringify(s)}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}
async function running(page) {
  await page.waitForFunction(() => window.harrowmere.state === "running", { timeout: 60000 });
  return until(page, "the game scene", (s) => s.scene === "Game");
}
// Controls' places are window pixels; the page's CSS pixels are the same at ratio 1.
async function tap(page, [x, y]) {
  await page.touchscreen.touchStart(x, y);
  await new Promise((r) => setTimeout(r, 80));
  await page.touchscreen.touchEnd();
}
async function tapControl(page, name) {
  const s = await until(page, name, (s) => s.controls[name] && s.controls[name].pressable);
  await tap(page, s.controls[name].at);
}
async function drag(page, [x0, y0], [x1, y1]) {
  await page.touchscreen.touchStart(x0, y0);
  for (let i = 1; i <= 12; ++i) {
    await page.touchscreen.touchMove(x0 + ((x1 - x0) * i) / 12, y0 + ((y1 - y0) * i) / 12);
    await new Promise((r) => setTimeout(r, 30));
  }
  await page.touchscreen.touchEnd();
}
const shot = (page, name) => page.screenshot({ path: join(shots, name + ".png") });
// Everything the game wrote has reached IndexedDB.
const synced = (page) => page.waitForFunction(() => {
  const s = Module.harrowmereStorage;
  return !s.running && !s.timer && window.harrowmere.syncs > 0;
}, { timeout: 20000 });

before(async () => {
  statSync(join(site, "index.html"));
  mkdirSync(shots, { recursive: true });
  profile = mkdtempSync(join(tmpdir(), "harrowmere-chromium-"));
  server = await serve();
  origin = `http://127.0.0.1:${server.address().port}/`;
  browser = await launch();
});
afterEach(async () => {
  for (const page of opened.splice(0)) await page.close().catch(() => {});
});
after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  rmSync(profile, { recursive: true, force: true });
});

// Level 0 from its start screen to a win, with the finger alone; `shoot`
// takes screenshots on the way.
async function winLevel0(page, shoot = async () => {}) {
  // On the first level a press anywhere starts the run; a finger held down
  // fires, and the squad follows it sideways.
  // The start screen takes a press only a moment after it shows: press
  // again until the run starts.
  const [cx, cy] = [viewport.width / 2, viewport.height * 0.75];
  for (let attempt = 0; ; ++attempt) {
    await page.touchscreen.touchStart(cx, cy);
    try {
      await until(page, "the run", (s) => s.gameState === "Game", 1500);
      break;
    } catch (e) {
      await page.touchscreen.touchEnd();
      if (attempt === 8) throw e;
    }
  }
  await new Promise((r) => setTimeout(r, 2500));
  await shoot("run");
  let s = await until(page, "the fight or the end", (s) => s.fightStage || s.gameState !== "Game", 180000);
  if (s.fightStage) {
    await new Promise((r) => setTimeout(r, 700));
    await shoot("fight");
  }
  s = await until(page, "the end of the run", (s) => s.gameState !== "Game", 180000);
  await page.touchscreen.touchEnd();
  assert.equal(s.gameState, "Won");
  await until(page, "the win screen", (s) => s.controls.NextButton && s.controls.NextButton.pressable);
  await new Promise((r) => setTimeout(r, 500));
  await shoot("win");
  await tapControl(page, "NextButton");
  return until(page, "level 2's start", (s) => s.gameState === "Pre" && s.levelIndex === 1);
}

test("level 0 is won with touches alone", async () => {
  const page = await open();
  let s = await running(page);
  assert.equal(s.gameState, "Pre");
  assert.equal(s.levelIndex, 0);
  assert.equal(await page.evaluate(() => window.harrowmere.storage), "indexeddb");
  await shot(page, "start");
  s = await winLevel0(page, (name) => shot(page, name));
  assert.ok(s.coins >= 200, `a won run pays 200 coins (${s.coins})`);
  assert.deepEqual(page.glErrors.slice(0, 3), [], "WebGL took every call of the run and the fight");
  await page.close();
});

test("a soldier is bought and merged with touch drags, and a reload keeps it", async () => {
  let page = await open();
  let s = await running(page);
  assert.equal(s.levelIndex, 1);
  // The second level's tutorial may stand in front: it leads to the same buttons.
  if (s.controls.TutorialOkButton) await tapControl(page, "TutorialOkButton");
  const soldiers = (s) => s.cells.filter((c) => c.soldier === "Soldier_1");
  const before = soldiers(s).length;
  await tapControl(page, "SoldierButton");
  s = await until(page, "the bought soldier", (s) => soldiers(s).length === before + 1);
  // The tutorial's window on two equal soldiers, closed as a player would.
  await new Promise((r) => setTimeout(r, 500));
  if ((await status(page)).controls.TutorialOkButton) await tapControl(page, "TutorialOkButton");
  s = await until(page, "the window closed", (s) => !s.controls.TutorialOkButton);
  const [a, b] = soldiers(s);
  await drag(page, a.grab, b.tile);
  s = await until(page, "the merge", (s) => s.cells.some((c) => c.soldier === "Soldier_2"));
  const cells = s.cells.map((c) => c.soldier);
  await synced(page);
  await page.reload({ waitUntil: "load" });
  s = await running(page);
  assert.equal(s.levelIndex, 1);
  assert.deepEqual(s.cells.map((c) => c.soldier), cells);
  await page.close();
});

test("saves copied between the page and a desktop data folder load on the other side", async () => {
  const dir = mkdtempSync(join(tmpdir(), "harrowmere-saves-"));
  try {
    // From the page, after the purchase and merge above, as a closed tab leaves them.
    let page = await open();
    await running(page);
    await page.evaluate(() => Module._harrowmere_visibility(1));
    const inPage = progressOf(await status(page));
    const files = await page.evaluate((names) => names.map((n) => Array.from(FS.readFile("/data/save/" + n))), saveFiles);
    await page.close();
    assert.ok(inPage.cells.includes("Soldier_2"), `the merged soldier: ${inPage.cells}`);
    mkdirSync(join(dir, "page", "save"), { recursive: true });
    saveFiles.forEach((n, i) => writeFileSync(join(dir, "page", "save", n), Buffer.from(files[i])));
    assert.deepEqual(progressOf(nativeStatus(join(dir, "page"))), inPage);

    // From the desktop: a bot's three levels, into a new browser profile's storage.
    const desktop = join(dir, "desktop");
    runNative(["--headless", "--autoplay", "--levels", "3", "--data-dir", desktop]);
    const onDesktop = progressOf(nativeStatus(desktop));
    assert.ok(onDesktop.levelIndex >= 2 && onDesktop.cells.some((c) => c), JSON.stringify(onDesktop));
    const context = await browser.createBrowserContext();
    try {
      page = await open(context);
      await running(page);
      // The game stops first, so that nothing it writes lands over the copied files.
      await page.evaluate((files) => new Promise((done, fail) => {
        Module.pauseMainLoop();
        Module._harrowmere_visibility = null;
        for (const [name, bytes] of Object.entries(files)) FS.writeFile("/data/save/" + name, new Uint8Array(bytes));
        FS.syncfs(false, (err) => (err ? fail(err) : done()));
      }), Object.fromEntries(saveFiles.map((n) => [n, Array.from(readFileSync(join(desktop, "save", n)))])));
      await page.close();
      page = await open(context);
      assert.deepEqual(progressOf(await running(page)), onDesktop);
      await page.close();
    } finally {
      await context.close();
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

test("a session recorded in the page replays natively to the same end", async () => {
  const dir = mkdtempSync(join(tmpdir(), "harrowmere-record-"));
  // A new profile: the recording starts from a new game's saves.
  const context = await browser.createBrowserContext();
  try {
    const page = await open(context, "?record");
    await running(page);
    await winLevel0(page);
    const bytes = await page.evaluate(() => Array.from(window.harrowmere.endRecording()));
    const finalLine = await page.evaluate(() => window.harrowmere.finalLine);
    assert.match(finalLine, /"levelIndex":1,/);
    const recording = join(dir, "page.hmr");
    writeFileSync(recording, Buffer.from(bytes));
    // Exits non-zero where the replay leaves the recording or ends elsewhere.
    const out = runNative(["--replay", recording]);
    assert.equal(out.trim().split("\n").pop(), finalLine);
  } finally {
    await context.close();
    rmSync(dir, { recursive: true, force: true });
  }
});

test("the pause menu switches the language; back and a hidden page pause", async () => {
  const page = await open();
  let s = await running(page);
  await tapControl(page, "MenuButton");
  s = await until(page, "the pause menu", (s) => s.controls.LanguageButton);
  const english = s.texts.LanguageName;
  await tapControl(page, "LanguageButton");
  s = await until(page, "another language", (s) => s.texts.LanguageName && s.texts.LanguageName !== english);
  assert.notEqual(s.texts.LanguageName, english);
  await tapControl(page, "ResumeButton");
  await until(page, "the menu closed", (s) => !s.controls.ResumeButton);
  // The browser's back gesture opens the menu.
  await page.evaluate(() => history.back());
  await until(page, "the menu from back", (s) => s.controls.ResumeButton);
  await tapControl(page, "ResumeButton");
  await until(page, "the menu closed", (s) => !s.controls.ResumeButton);
  // A run whose page leaves view pauses, as a lost focus does.
  // PLAY takes a press only a moment after the screen shows.
  for (let attempt = 0; ; ++attempt) {
    await tapControl(page, "PlayButton");
    try {
      await until(page, "the run", (s) => s.gameState === "Game", 1500);
      break;
    } catch (e) {
      if (attempt === 8) throw e;
    }
  }
  await page.evaluate(() => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  await until(page, "the pause", (s) => s.paused);
  await page.close();
});

test("a phone turned on its side and back keeps the game and its controls", async () => {
  const page = await open();
  const upright = (await running(page)).controls.MenuButton.at;
  const canvas = () => page.evaluate(() => {
    const c = document.getElementById("canvas"), r = c.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height, drawn: c.width };
  });
  await page.setViewport({ ...viewport, width: viewport.height, height: viewport.width, isLandscape: true });
  // On its side the game stands in a 9:16 column in the middle, drawn at the column's size.
  await page.waitForFunction(() => document.getElementById("canvas").width < innerWidth / 2);
  const c = await canvas();
  assert.ok(Math.abs(c.width / c.height - 9 / 16) < 0.01 && c.left > 0, `a centred 9:16 column: ${JSON.stringify(c)}`);
  assert.ok(Math.abs(c.drawn - c.width) <= 1, `drawn ${c.drawn} px wide in a column of ${c.width}`);
  // Its controls moved with it (the status is the new layout's once they
  // stand elsewhere): the menu opens under the finger. As for the pause
  // menu's test, the shop's tutorial is behind us (the purchase test).
  const s = await until(page, "the menu in the column", (s) => s.controls.MenuButton &&
    s.controls.MenuButton.at.some((v, i) => v !== upright[i]) && s.controls.MenuButton.at[0] < c.width);
  await tap(page, [c.left + s.controls.MenuButton.at[0], c.top + s.controls.MenuButton.at[1]]);
  await until(page, "the pause menu", (s) => s.controls.ResumeButton);
  await shot(page, "landscape");
  await page.setViewport(viewport);
  await page.waitForFunction((w) => document.getElementById("canvas").width === w, {}, viewport.width);
  await tapControl(page, "ResumeButton");
  await until(page, "the menu closed", (s) => !s.controls.ResumeButton);
  assert.deepEqual(page.glErrors.slice(0, 3), []);
  await page.close();
});

test("a tab killed in a save loop leaves whole saves", async () => {
  let page = await open();
  await running(page);
  const read = () => page.evaluate(() => {
    const dir = "/data/save";
    return FS.readdir(dir).filter((n) => n !== "." && n !== "..").sort();
  });
  // Every press of the sound switch saves the settings; the browser dies
  // while they are being written and synced.
  const toggles = (async () => {
    for (let i = 0; i < 40; ++i) await tapControl(page, "SoundToggle").catch(() => {});
  })();
  await new Promise((r) => setTimeout(r, 1500));
  browser.process().kill("SIGKILL");
  await toggles.catch(() => {});
  browser = await launch();
  page = await open();
  const s = await running(page);
  assert.equal(s.levelIndex, 1, "the progress synced before the kill is there");
  const files = await read();
  assert.deepEqual(files.filter((n) => /corrupt|other-version|\.tmp$/.test(n)), [], `no damaged or stray file: ${files}`);
  for (const name of ["progress.dat", "inventory.dat", "settings.dat"]) assert.ok(files.includes(name), name);
  await page.close();
});

test("a second tab is told the game is open elsewhere", async () => {
  const first = await open();
  await running(first);
  const second = await open();
  await second.waitForFunction(() => window.harrowmere.state === "elsewhere", { timeout: 20000 });
  const message = await second.$eval("#message", (m) => m.textContent);
  assert.match(message, /another tab|другой вкладке|anderen Tab|otra pestaña|autre onglet|altra scheda|innej karcie|outra aba|başka bir sekmede/);
  await second.close();
  await first.close();
});

test("without WebGL 2 the page says so", async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  await page.evaluateOnNewDocument(() => {
    const get = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === "webgl2" ? null : get.call(this, kind, ...rest);
    };
  });
  await page.goto(origin, { waitUntil: "load" });
  await page.waitForFunction(() => window.harrowmere.state === "no-webgl2", { timeout: 10000 });
  assert.match(await page.$eval("#message", (m) => m.textContent), /WebGL 2/);
  await context.close();
});

test("storage refused: the game plays, a banner says so, nothing is kept", async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  await page.evaluateOnNewDocument(() => Object.defineProperty(window, "indexedDB", { value: undefined }));
  await page.goto(origin, { waitUntil: "load" });
  const s = await running(page);
  assert.equal(s.levelIndex, 0, "a new game on memory");
  assert.equal(await page.evaluate(() => window.harrowmere.storage), "refused");
  const banner = await page.$eval("#banner", (b) => (b.classList.contains("hidden") ? "" : b.textContent));
  assert.match(banner, /progress will not be kept/);
  await context.close();
});

test("where sound needs a gesture, a tap starts the game", async () => {
  // A browser with the default autoplay policy: sound waits for a gesture.
  const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const strict = await puppeteer.launch({ executablePath: chromium, headless: true, args });
  try {
    const page = await strict.newPage();
    await page.setViewport(viewport);
    await page.goto(origin, { waitUntil: "load" });
    await page.waitForFunction(() => window.harrowmere.state === "gate", { timeout: 20000 });
    assert.match(await page.$eval("#gate", (g) => g.textContent), /Tap to play/);
    await page.touchscreen.tap(viewport.width / 2, viewport.height / 2);
    await running(page);
  } finally {
    await strict.close();
  }
});

test("offline after the first visit; an update replaces the cache and keeps the saves", async () => {
  let page = await open();
  await running(page);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null || navigator.serviceWorker.ready, { timeout: 20000 });
  await page.evaluate(() => navigator.serviceWorker.ready);
  const cachesBefore = await page.evaluate(() => caches.keys());
  assert.equal(cachesBefore.filter((k) => k.startsWith("harrowmere-")).length, 1, `one cache: ${cachesBefore}`);
  const level = (await status(page)).levelIndex;
  await page.close();
  // Offline: the page and the game come from the cache, the saves from IndexedDB.
  serving.offline = true;
  try {
    page = await open();
    const s = await running(page);
    assert.equal(s.levelIndex, level);
    await page.close();
  } finally {
    serving.offline = false;
  }
  // A new build: its worker caches the files anew and drops the old cache; the saves stay.
  serving.swVersion = "a-later-build";
  page = await open();
  await running(page);
  await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
  await page.waitForFunction(() => caches.keys().then((k) => k.includes("harrowmere-a-later-build") && k.length === 1),
    { timeout: 30000, polling: 500 });
  await page.reload({ waitUntil: "load" });
  assert.equal((await running(page)).levelIndex, level);
  await page.close();
});
