// The headless game built for WebAssembly under node against the native
// build: the same level dumps, and a natively recorded session replayed to
// the same final line and save bytes.
//   HARROWMERE_NATIVE=build/release/app/harrowmere HARROWMERE_WASM=build/web/app/harrowmere.js node --test
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

const root = resolve(import.meta.dirname, "../..");
const native = resolve(root, process.env.HARROWMERE_NATIVE || "build/release/app/harrowmere");
const wasm = resolve(root, process.env.HARROWMERE_WASM || "build/web/app/harrowmere.js");

function runNative(args) {
  return execFileSync(native, args, { encoding: "utf8", maxBuffer: 1 << 28, stdio: ["ignore", "pipe", "ignore"] });
}
function runWasm(args) {
  return execFileSync(process.execPath, ["--no-experimental-fetch", wasm, ...args],
    { encoding: "utf8", maxBuffer: 1 << 28, stdio: ["ignore", "pipe", "ignore"] });
}
const lastLine = (out) => out.trim().split("\n").pop();

// The first levels, the first bosses, a stretch of the first hundred and
// far ones (the generator's arithmetic grows with the index).
const levels = [0, 1, 2, 3, 4, 5, 9, 10, 14, 15, 24, 25, 33, 49, 50, 64, 77, 99, 250, 1000, 99999];

test("--dump-level prints the native bytes", () => {
  for (const level of levels) {
    const args = ["--headless", "--dump-level", String(level)];
    assert.equal(runWasm(args), runNative(args), `level ${level}`);
  }
});

test("the bot plays the same runs under node", () => {
  const dir = mkdtempSync(join(tmpdir(), "harrowmere-wasm-"));
  try {
    const args = (folder) => ["--headless", "--autoplay", "--levels", "12", "--data-dir", join(dir, folder)];
    assert.equal(runWasm(args("wasm")), runNative(args("native")));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

test("a native recording replays under node to the same line and saves", () => {
  const dir = mkdtempSync(join(tmpdir(), "harrowmere-wasm-"));
  try {
    const recording = join(dir, "bot.hmr");
    const played = join(dir, "played"), replayed = join(dir, "replayed");
    const line = lastLine(runNative(["--headless", "--autoplay", "--levels", "6", "--data-dir", played, "--record", recording]));
    assert.match(line, /"levelIndex":[1-9]/);
    assert.equal(lastLine(runWasm(["--replay", recording, "--data-dir", replayed])), line);
    for (const file of ["progress.dat", "inventory.dat", "settings.dat"]) {
      assert.deepEqual(readFileSync(join(replayed, "save", file)), readFileSync(join(played, "save", file)), file);
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
