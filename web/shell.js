// The page around the game: checks the browser can show it, downloads the
// game with a loading bar (and a retry button when that fails), starts it
// with a command line made from the address's query, and gives it the
// phone's screen: full screen and a kept-awake screen on the first tap,
// sound unlocked by that tap, saves when the page is hidden or closed.
"use strict";
(function () {
  const $ = (id) => document.getElementById(id);
  const canvas = $("canvas");
  const query = new URLSearchParams(location.search);

  const call = (name) => (window.Module && Module[name] ? Module[name]() : 0);

  // For tests and the curious: the game's state through its driver.
  const page = (window.fireline = {
    output: [], errors: [], events: [], state: "loading", exitCode: null,
    drive(command) {
      if (!window.Module || !Module._fl_drive) return null;
      const line = typeof command === "string" ? command : JSON.stringify(command);
      const answer = Module.ccall("fl_drive", "string", ["string"], [line]);
      return answer ? JSON.parse(answer) : null;
    },
    // A point of the game's screen as page coordinates (CSS pixels).
    toPage(x, y) {
      const r = canvas.getBoundingClientRect();
      return [r.left + Module._fl_screen_to_page(x, y, 0), r.top + Module._fl_screen_to_page(x, y, 1)];
    },
    // The screen's safe area as insets (left, bottom, right, top) in device
    // pixels: the notch and rounded corners that controls keep clear of.
    safeInsets() {
      const s = getComputedStyle($("safe-area"));
      const ratio = window.devicePixelRatio || 1;
      return [s.paddingLeft, s.paddingBottom, s.paddingRight, s.paddingTop].map((v) => (parseFloat(v) || 0) * ratio);
    },
    save() { return call("_fl_storage_save"); },
    storedCopies() { return call("_fl_storage_copies"); },
    storageBusy() { return call("_fl_storage_busy"); },
  });

  function show(id) {
    for (const other of ["loading", "problem"]) $(other).classList.toggle("hidden", other !== id);
  }

  let noWebgl2 = false;  // that page stays, whatever the game says after
  function problem(text, retry) {
    if (noWebgl2) return;
    page.state = "problem";
    $("problem-text").textContent = text;
    $("retry").classList.toggle("hidden", !retry);
    show("problem");
  }

  function notice(text) {
    $("notice").textContent = text;
    $("notice").classList.remove("hidden");
  }

  // ?autoplay=3&seed=4 -> --headless --autoplay 3 --seed 4; a key without a
  // value is a flag. Keys of the page itself are left out.
  function commandLine() {
    const args = [];
    const pageKeys = new Set(["nosw"]);
    for (const [key, value] of query) {
      if (pageKeys.has(key)) continue;
      args.push("--" + key);
      if (value !== "") args.push(value);
    }
    const modes = ["--headless", "--window", "--drive"];
    if (args.length && !args.some((a) => modes.includes(a)))
      args.unshift(args.includes("--autoplay") ? "--headless" : "--window");
    return args;
  }

  // Whether WebGL 2 works: "" or why not, asked of a canvas of the page.
  // A browser's first WebGL context starts its graphics side, which takes
  // long (most of a second in a software renderer) and holds the page
  // meanwhile; so a worker makes the first context where the browser offers
  // that, while the game downloads and starts, and the page asks once it
  // answered (a worker's answer alone is not trusted: some browsers let
  // workers have WebGL when pages have none). ask() asks at once; the game
  // calls it when its own context is made or failed, as a worker may never
  // answer.
  const webgl2 = (function () {
    const why = (e) => e ? "This browser cannot show the game: WebGL 2 failed to start (" + e + ")." :
      "This browser cannot show the game: it offers no WebGL 2 (it may be turned off, or the graphics driver is blocked). Try an up-to-date Chrome, Firefox or Safari.";
    let ask;
    const answer = new Promise((resolve) => {
      ask = () => {
        ask = null;
        try {
          resolve(document.createElement("canvas").getContext("webgl2") ? "" : why());
        } catch (e) {
          resolve(why(e));
        }
      };
    });
    const askNow = () => ask && ask();
    if (typeof OffscreenCanvas === "undefined" || typeof Worker === "undefined") {
      askNow();
    } else {
      const source = "try { new OffscreenCanvas(1, 1).getContext('webgl2'); } catch (e) {} postMessage('');";
      try {
        const worker = new Worker(URL.createObjectURL(new Blob([source], { type: "text/javascript" })));
        worker.onmessage = worker.onerror = () => { worker.terminate(); askNow(); };
      } catch (e) {
        askNow();  // a page policy may refuse workers from blobs
      }
    }
    return { answer, ask: askNow };
  })();

  // Downloads every file with one bar for all of them.
  async function download(files) {
    const sizes = files.map(() => 0), got = files.map(() => 0);
    const bar = () => {
      const total = sizes.reduce((a, b) => a + b, 0), have = got.reduce((a, b) => a + b, 0);
      const share = total ? have / total : 0;
      $("loading-fill").style.width = Math.round(share * 100) + "%";
      $("loading-text").textContent = total ? "Loading… " + (have / 1048576).toFixed(1) + " of " + (total / 1048576).toFixed(1) + " MB" : "Loading…";
    };
    return Promise.all(files.map(async (name, i) => {
      const response = await fetch(name);
      if (!response.ok) throw new Error(name + ": HTTP status " + response.status);
      sizes[i] = Number(response.headers.get("Content-Length")) || 0;
      const reader = response.body.getReader();
      const parts = [];
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        parts.push(value);
        got[i] += value.length;
        if (got[i] > sizes[i]) sizes[i] = got[i];
        bar();
      }
      return new Blob(parts).arrayBuffer();
    }));
  }

  function unlockOnFirstTap() {
    let wakeLock = null;
    const keepAwake = () => {
      if (!("wakeLock" in navigator) || document.visibilityState !== "visible") return;
      navigator.wakeLock.request("screen").then((lock) => { wakeLock = lock; }).catch(() => {});
    };
    const first = () => {
      const root = document.documentElement;
      if (root.requestFullscreen && !document.fullscreenElement && !query.has("nofullscreen"))
        root.requestFullscreen({ navigationUI: "hide" }).then(() => {
          if (screen.orientation && screen.orientation.lock) screen.orientation.lock("landscape").catch(() => {});
        }).catch(() => {});
      const audio = window.Module && Module.SDL2 && Module.SDL2.audioContext;
      if (audio && audio.state === "suspended") audio.resume().catch(() => {});
      keepAwake();
    };
    // Every tap: a browser may refuse the first (or the player left full screen).
    for (const type of ["pointerdown", "touchend", "keydown"]) window.addEventListener(type, first, { passive: true });
    document.addEventListener("visibilitychange", () => {
      if (document.visibilityState === "visible" && wakeLock === null) keepAwake();
      if (wakeLock && wakeLock.released) { wakeLock = null; keepAwake(); }
    });
  }

  function guardGestures() {
    const stop = (e) => e.preventDefault();
    for (const type of ["touchstart", "touchmove", "touchend", "gesturestart", "dblclick", "contextmenu"])
      canvas.addEventListener(type, stop, { passive: false });
    document.addEventListener("contextmenu", stop);
    document.addEventListener("gesturestart", stop);
  }

  function saveOnLeave() {
    const save = () => page.save();
    document.addEventListener("visibilitychange", () => { if (document.visibilityState === "hidden") save(); });
    window.addEventListener("pagehide", save);
  }

  function fitCanvas() {
    // The game's screen is the page's shape, in device pixels.
    const ratio = window.devicePixelRatio || 1;
    canvas.width = Math.max(16, Math.round(canvas.clientWidth * ratio));
    canvas.height = Math.max(16, Math.round(canvas.clientHeight * ratio));
  }

  async function start() {
    show("loading");
    page.state = "loading";
    webgl2.answer.then((why) => {
      if (!why) return;
      problem(why, false);
      noWebgl2 = true;
      if (window.Module && Module.pauseMainLoop) Module.pauseMainLoop();
    });
    let wasm, data;
    try {
      [wasm, data] = await download(["fireline.wasm", "fireline.data"]);
    } catch (e) {
      return problem("The game could not be downloaded (" + e.message + "). Check the connection and try again.", true);
    }
    if (noWebgl2) return;
    fitCanvas();
    // The game failed: said once the WebGL check answered, as a missing
    // WebGL 2 is the likelier reason and has a page of its own.
    const stopped = (what) => {
      webgl2.ask();
      webgl2.answer.then(() => problem("The game stopped: " + what, true));
    };
    window.Module = {
      canvas,
      arguments: commandLine(),
      wasmBinary: wasm,
      getPreloadedPackage: () => data,
      print: (text) => { page.output.push(text); console.log(text); },
      printErr: (text) => { page.errors.push(text); console.warn(text); },
      onGameEvent: (kind, text) => {
        page.events.push({ kind, text });
        if (kind === "running") {
          webgl2.ask();
          if (!noWebgl2) { page.state = "running"; show(""); }
        } else if (kind === "first-frame") page.firstFrameAt = performance.now();
        else if (kind === "booted") page.bootedAt = performance.now();
        else if (kind === "exit") {
          page.endedAt = performance.now();
          page.exitCode = Number(text);
          if (page.state === "problem") return;  // the card stays
          if (page.state !== "running") show("");
          page.state = "ended";
        } else if (kind === "storage") notice("Progress will not be kept on this device: " + text + ".");
        else if (kind === "stored-failed") notice("Progress will not be kept: the browser's storage is full or refused.");
        else if (kind === "error") stopped(text);
      },
      onAbort: stopped,
      setStatus: () => {},
    };
    const script = document.createElement("script");
    script.src = "fireline.js";
    script.onerror = () => problem("The game could not be downloaded (fireline.js). Check the connection and try again.", true);
    document.body.appendChild(script);
  }

  $("retry").addEventListener("click", () => location.reload());
  guardGestures();
  unlockOnFirstTap();
  saveOnLeave();
  if ("serviceWorker" in navigator && !query.has("nosw") && location.protocol !== "file:")
    navigator.serviceWorker.register("sw.js").catch(() => {});
  start();
})();
