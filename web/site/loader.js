// The page around the game: checks, the data folder's storage, the download
// with its loading bar, the sound gate, and what the page tells the game
// (visibility, the back gesture). window.harrowmere is what tests read.
"use strict";
(function () {
  const $ = (id) => document.getElementById(id);
  const strings = self.HARROWMERE_STRINGS || {};
  const lang = (navigator.language || "en").slice(0, 2).toLowerCase();
  const text = (key) => (strings[lang] && strings[lang][key]) || (strings.en && strings.en[key]) || key;

  const page = (window.harrowmere = {
    state: "loading",        // loading, gate, running, ended, no-webgl2, elsewhere, failed
    storage: "pending",      // pending, indexeddb, refused
    syncs: 0,                // completed syncs to IndexedDB
    firstFrameMs: null,      // navigation to the first interactive frame
    status: () => (Module.harrowmereStatusJson ? JSON.parse(Module.harrowmereStatusJson) : null),
    frames: () => Module.harrowmereFrames || [],  // [ms since the previous frame, ms of work, scene scale] each
    // With ?record: ends the session (as closing the desktop's window does)
    // and returns its --record bytes, which the desktop's --replay plays;
    // finalLine is then the line a replay must end on. Null without ?record.
    endRecording: () => {
      if (!Module._harrowmere_end_recording || !Module._harrowmere_end_recording()) return null;
      page.state = "ended";
      page.finalLine = Module.harrowmereFinalLine;
      return Module.harrowmereRecording;
    },
    finalLine: null,
    log: [],
  });

  function show(id, message) {
    for (const other of ["loading", "gate", "message"]) $(other).classList.toggle("hidden", other !== id);
    if (message !== undefined) $(id).textContent = message;
  }
  function fail(state, key) {
    page.state = state;
    show("message", text(key));
  }

  function hasWebGL2() {
    try {
      return !!document.createElement("canvas").getContext("webgl2");
    } catch (e) {
      return false;
    }
  }

  // One tab at a time plays on the saves (the desktop's data-folder lock):
  // the lock is the browser's and goes with the tab, however it ends.
  function withLock(start) {
    if (!navigator.locks) return start();
    navigator.locks.request("harrowmere-data", { ifAvailable: true }, (lock) => {
      if (!lock) return fail("elsewhere", "web_open_elsewhere");
      start();
      return new Promise(() => {});  // held until the tab goes
    });
  }

  // Browsers that start sound only after a gesture get a "tap to play".
  function afterGesture(start) {
    let suspended = false;
    try {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (Context) {
        const probe = new Context();
        suspended = probe.state === "suspended";
        probe.close();
      }
    } catch (e) {}
    if (!suspended) return start();
    page.state = "gate";
    show("gate", text("web_tap_to_play"));
    const go = (event) => {
      event.preventDefault();
      $("gate").removeEventListener("pointerup", go);
      show("loading");
      start();
    };
    $("gate").addEventListener("pointerup", go);
  }

  async function download(name, total, progress) {
    const response = await fetch(name);
    if (!response.ok) throw new Error(name + ": " + response.status);
    if (!response.body || !response.body.getReader) {
      const whole = await response.arrayBuffer();
      progress(whole.byteLength);
      return whole;
    }
    const reader = response.body.getReader();
    const parts = [];
    let got = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      got += value.length;
      progress(value.length);
    }
    const whole = new Uint8Array(got);
    let at = 0;
    for (const p of parts) {
      whole.set(p, at);
      at += p.length;
    }
    return whole.buffer;
  }

  async function downloadAll() {
    const sizes = await (await fetch("files.json")).json();
    const total = Object.values(sizes).reduce((a, b) => a + b, 0);
    let received = 0;
    const progress = (n) => {
      received += n;
      $("fill").style.width = Math.min(100, (100 * received) / total).toFixed(1) + "%";
    };
    const [script, wasm, data] = await Promise.all([
      download("harrowmere_web.js", total, progress),
      download("harrowmere_web.wasm", total, progress),
      download("harrowmere_web.data", total, progress),
    ]);
    return { script, wasm, data };
  }

  // The data folder on IndexedDB, loaded before the game's first frame.
  // Writes land in memory; sync() copies them to IndexedDB in one
  // transaction, coalesced: asked for while one runs, it runs once more after.
  function storage() {
    const s = { refused: false, timer: 0, running: false, again: false };
    s.sync = () => {
      if (s.refused) return;
      clearTimeout(s.timer);
      s.timer = 0;
      if (s.running) {
        s.again = true;
        return;
      }
      s.running = true;
      FS.syncfs(false, (err) => {
        s.running = false;
        if (err) page.log.push("sync failed: " + err);
        else page.syncs++;
        if (s.again) {
          s.again = false;
          s.sync();
        }
      });
    };
    s.schedule = () => {
      if (!s.refused && !s.timer) s.timer = setTimeout(s.sync, 0);
    };
    s.syncNow = s.sync;
    s.mount = () => {
      FS.mkdir("/data");
      if (!window.indexedDB) return s.refuse("no IndexedDB");
      try {
        FS.mount(IDBFS, {}, "/data");
      } catch (e) {
        return s.refuse(String(e));
      }
      addRunDependency("harrowmere-storage");
      FS.syncfs(true, (err) => {
        if (err) {
          try { FS.unmount("/data"); } catch (e) {}
          s.refuse(String(err));
        } else {
          page.storage = "indexeddb";
        }
        removeRunDependency("harrowmere-storage");
      });
    };
    // Private mode, a full quota, no IndexedDB: the game plays on memory
    // and nothing is written over what the browser may still hold.
    s.refuse = (why) => {
      s.refused = true;
      page.storage = "refused";
      page.log.push("storage refused: " + why);
      $("banner").textContent = text("web_storage_refused");
      $("banner").classList.remove("hidden");
    };
    return s;
  }

  function tellTheGame() {
    document.addEventListener("visibilitychange", () => {
      if (Module._harrowmere_visibility) Module._harrowmere_visibility(document.hidden ? 1 : 0);
    });
    window.addEventListener("pagehide", () => {
      if (Module._harrowmere_visibility) Module._harrowmere_visibility(1);
    });
    // The back gesture stays on the page and opens the pause menu.
    history.pushState({ harrowmere: true }, "");
    window.addEventListener("popstate", () => {
      history.pushState({ harrowmere: true }, "");
      if (Module._harrowmere_back) Module._harrowmere_back();
    });
  }

  async function start() {
    page.state = "loading";
    show("loading");
    $("label").textContent = text("web_loading");
    let files;
    try {
      files = await downloadAll();
    } catch (e) {
      page.log.push(String(e));
      return fail("failed", "web_loading");
    }
    const store = storage();
    window.Module = {
      canvas: $("canvas"),
      wasmBinary: files.wasm,
      getPreloadedPackage: () => files.data,
      harrowmereStorage: store,
      // ?autoplay=N: the bot plays N runs, as harrowmere --autoplay does.
      harrowmereAutoplay: Math.max(0, Math.min(1000, Number(new URLSearchParams(location.search).get("autoplay")) || 0)),
      // ?record: the session is recorded from its start, as harrowmere --record records it.
      harrowmereRecord: new URLSearchParams(location.search).has("record"),
      preRun: [store.mount],
      print: (line) => console.log(line),
      printErr: (line) => console.warn(line),
      onFirstFrame: () => {
        page.firstFrameMs = performance.now();
        page.state = "running";
        $("loading").classList.add("hidden");
        $("canvas").focus();
      },
      onAbort: (what) => {
        page.log.push("abort: " + what);
        fail("failed", "web_loading");
      },
    };
    tellTheGame();
    const script = document.createElement("script");
    script.src = URL.createObjectURL(new Blob([files.script], { type: "text/javascript" }));
    document.body.appendChild(script);
  }

  if ("serviceWorker" in navigator && window.isSecureContext) {
    navigator.serviceWorker.register("sw.js").catch((e) => page.log.push("service worker: " + e));
  }
  $("label").textContent = text("web_loading");
  if (!hasWebGL2()) fail("no-webgl2", "web_no_webgl2");
  else withLock(() => afterGesture(start));
})();
