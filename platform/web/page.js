// page.js: what both pages (the game's and the engine tour's) do around the
// program's canvas, loaded before anything of the program:
//  - the program's files (its .js, .wasm and .data) are downloaded here when
//    the page names its program, with a progress bar from the first byte; a
//    download that fails, a missing file, a browser without WebAssembly and
//    a page opened as a file say so in the page (#message), as does a program
//    that stops with an error; a page that loads the program with a script
//    tag of its own after page.start() still works, without them;
//  - the screen fills the window: the largest whole number of device pixels
//    per screen pixel when that covers at least 85 % of the side that limits
//    it, otherwise the largest size that fits, drawn sharp (whole-scale
//    nearest pixels, then one smooth step to the final size, on #view); the
//    page's text (#info, with the full-screen button) goes beside it, below
//    it when it fits there whole, or out of sight; chosen again whenever the
//    window changes size or the phone turns;
//  - the program hears only the keys the engine uses, only while the canvas
//    has focus, and none once it has ended: Tab, the browser's shortcuts and
//    zoom keep working;
//  - touches on the canvas are the stylus: the page neither scrolls nor zooms
//    under them, and a cancelled touch is lifted;
//  - a service worker (sw.js) keeps the pages playable offline;
//  - window.framesShown counts the frames the program has shown;
//  - page.start(options) loads and starts the program options.program, with
//    its .data file when options.data, and the folders given in
//    options.storage kept in the browser's storage across reloads; a program
//    that reads keys of its own past the engine's names their codes (the
//    KeyboardEvent.code) in options.keys, and one that reads typed text
//    (keyboard.text) sets options.text, so its keys keep their default
//    action and the browser reports the characters they type.
// Every element but the canvas (#screen) and #info is optional.
'use strict';
window.page = (() => {
  const WIDTH = 240, HEIGHT = 320;  // the screen in screen pixels
  const WHOLE_FILL = 0.85;          // a whole scale is kept while it fills this much of the limiting side
  const SIDE_TEXT = 200;            // the narrowest column of text beside the canvas, CSS pixels
  const GAP = 12;
  const BUTTON = 44;                // the full-screen button alone, CSS pixels
  const STALL_MS = 20000;           // a download that brings nothing for this long is said to have stalled
  // The keys the engine's programs read (the input slots, F9 and F12 for a
  // recording and a screenshot): every other key is the browser's. Alt and
  // Shift go through for the engine's modifier state. A program that reads
  // more of the keyboard names its keys with page.start({ keys }).
  const ENGINE_KEYS = new Set(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Enter', 'NumpadEnter', 'Escape',
                               'ShiftLeft', 'ShiftRight', 'AltLeft', 'AltRight', 'KeyC', 'KeyM', 'F9', 'F11', 'F12',
                               'Digit1', 'Digit2', 'Digit3', 'Digit4', 'Digit5', 'Digit6', 'Digit7',
                               'Numpad1', 'Numpad2', 'Numpad3', 'Numpad4', 'Numpad5', 'Numpad6', 'Numpad7']);

  const canvas = document.getElementById('screen');
  const view = document.getElementById('view');
  const info = document.getElementById('info');
  const fullscreenButton = document.getElementById('fullscreen');
  const root = document.documentElement;
  let ended = false;

  // The screen's size in device pixels for a room of devWidth x devHeight:
  // { whole, w, h, k }, k the whole scale the nearest step draws at.
  function screenSize(devWidth, devHeight) {
    const fit = Math.min(devWidth / WIDTH, devHeight / HEIGHT);
    const whole = Math.floor(fit);
    const widthLimits = devWidth * HEIGHT < devHeight * WIDTH;
    const room = widthLimits ? devWidth : devHeight, side = widthLimits ? WIDTH : HEIGHT;
    if (whole >= 1 && whole * side >= WHOLE_FILL * room) return { whole: true, w: whole * WIDTH, h: whole * HEIGHT, k: whole };
    const w = widthLimits ? devWidth : Math.min(devWidth, Math.round(devHeight * WIDTH / HEIGHT));
    const h = widthLimits ? Math.min(devHeight, Math.round(devWidth * HEIGHT / WIDTH)) : devHeight;
    // Nearest pixels to the whole scale above, then one smooth step down to the size.
    return { whole: false, w, h, k: Math.max(1, Math.ceil(fit)) };
  }

  // The smooth drawing: #view holds the screen at its final size in device
  // pixels, drawn from a copy at the whole scale k (nearest pixels).
  const nearest = document.createElement('canvas');
  let smooth = null;  // the size while the smooth drawing is on
  function drawView() {
    if (!smooth || !view) return;
    const n = nearest.getContext('2d');
    n.imageSmoothingEnabled = false;
    n.drawImage(canvas, 0, 0, nearest.width, nearest.height);
    const v = view.getContext('2d');
    v.imageSmoothingEnabled = true;
    v.imageSmoothingQuality = 'high';
    v.drawImage(nearest, 0, 0, view.width, view.height);
  }
  function useSize(size) {
    if (!view) size = { ...size, whole: true };  // a page without #view shows the canvas itself
    smooth = size.whole ? null : size;
    root.dataset.scaling = size.whole ? 'whole' : 'smooth';
    if (!smooth) return;
    if (nearest.width !== WIDTH * size.k) { nearest.width = WIDTH * size.k; nearest.height = HEIGHT * size.k; }
    if (view.width !== size.w || view.height !== size.h) { view.width = size.w; view.height = size.h; }
    drawView();
  }

  // The screen's size and place, in device pixels, set as transforms (page.css).
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const vv = window.visualViewport;
    const width = root.clientWidth, height = vv ? Math.min(vv.height, window.innerHeight) : window.innerHeight;
    const devWidth = Math.floor(width * ratio), devHeight = Math.floor(height * ratio);
    const size = screenSize(devWidth, devHeight);
    const cssW = size.w / ratio, cssH = size.h / ratio;

    // Beside: a column of text in the room left of the centred canvas.
    const side = (width - cssW) / 2 - 2 * GAP;
    let layout = 'hidden', top = Math.floor((devHeight - size.h) / 2);
    if (document.fullscreenElement) {
      // Only the screen, on black.
    } else if (side >= SIDE_TEXT) {
      layout = 'beside';
    } else {
      info.style.width = `${Math.min(width - 2 * GAP, 460)}px`;
      root.dataset.layout = 'below';
      const need = info.offsetHeight + GAP;
      const room = height - cssH;
      if (room >= need) {
        layout = 'below';
        top = Math.floor(Math.max(0, (room - need) / 2) * ratio);
      }
    }
    const left = Math.floor((devWidth - size.w) / 2);
    root.dataset.layout = layout;
    root.style.setProperty('--screen-zoom-x', `${size.w / WIDTH / ratio}`);
    root.style.setProperty('--screen-zoom-y', `${size.h / HEIGHT / ratio}`);
    root.style.setProperty('--view-zoom', `${1 / ratio}`);
    root.style.setProperty('--screen-left', `${left / ratio}px`);
    root.style.setProperty('--screen-top', `${top / ratio}px`);
    root.style.setProperty('--screen-width', `${cssW}px`);
    root.style.setProperty('--screen-height', `${cssH}px`);
    useSize(size);
    if (layout === 'beside') {
      info.style.width = `${Math.min(side, 360)}px`;
      info.style.left = `${Math.max(GAP, left / ratio - GAP - Math.min(side, 360))}px`;
      info.style.top = `${Math.max(GAP, (height - info.offsetHeight) / 2)}px`;
    } else if (layout === 'below') {
      info.style.left = `${(width - info.offsetWidth) / 2}px`;
      info.style.top = `${(top + size.h) / ratio + GAP}px`;
    }
    placeButtonAlone(layout, width, height, left / ratio, top / ratio, cssW, cssH);
  }

  // With the text out of sight the full-screen button stands alone in the
  // widest margin beside or above the screen, when one has room for it.
  function placeButtonAlone(layout, width, height, left, top, w, h) {
    if (!fullscreenButton) return;
    let place = 'none';
    if (layout !== 'hidden') place = 'text';
    else if (width - left - w >= BUTTON + GAP / 2) {
      place = 'corner';
      fullscreenButton.style.left = `${width - BUTTON - (width - left - w - BUTTON) / 2}px`;
      fullscreenButton.style.top = `${GAP / 2}px`;
    } else if (top >= BUTTON + GAP / 2) {
      place = 'corner';
      fullscreenButton.style.left = `${width - BUTTON - GAP / 2}px`;
      fullscreenButton.style.top = `${(top - BUTTON) / 2}px`;
    }
    if (!document.fullscreenEnabled) place = 'none';
    root.dataset.button = place;
  }

  window.addEventListener('resize', fit);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', fit);
  // A change of zoom or of screen changes the device pixel ratio without always resizing.
  (function watchRatio() {
    matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () => {
      fit();
      watchRatio();
    }, { once: true });
  })();

  // The canvas takes every gesture: no scrolling, zooming or mouse events made up from touches.
  for (const type of ['touchstart', 'touchmove', 'touchend', 'gesturestart'])
    canvas.addEventListener(type, (e) => e.preventDefault(), { passive: false });
  // A touch the browser takes away (cancelled) ends the press as a lift would;
  // the program hears only of lifts.
  canvas.addEventListener('touchcancel', (e) => {
    if (e.changedTouches.length === 0) return;
    canvas.dispatchEvent(new TouchEvent('touchend', { changedTouches: [...e.changedTouches], touches: [...e.touches],
                                                      targetTouches: [...e.targetTouches], cancelable: true }));
  });
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  // The program cancels the press that would focus the canvas: a press focuses it here.
  canvas.addEventListener('pointerdown', () => canvas.focus());

  // The program cancels every key it hears. It listens through a gate
  // (Module.keyboardListeningElement) that hands it, from the canvas, only
  // the keys the engine uses, without Ctrl or the system key, with Alt only
  // Alt+Enter, and none once it has ended; every other key goes on to the
  // page and the browser untouched.
  function keyTaken(e) {
    if (ended || e.ctrlKey || e.metaKey) return false;
    if (e.altKey && !e.code.startsWith('Alt')) return e.code === 'Enter' || e.code === 'NumpadEnter';
    return ENGINE_KEYS.has(e.code);
  }
  let typing = false;  // options.text: the program reads typed text
  const keyListeners = { keydown: [], keyup: [], keypress: [] };
  const held = new Map();  // code -> the keydown the program heard, until its keyup
  const keyGate = {
    addEventListener(type, listener) {
      if (keyListeners[type]) keyListeners[type].push(listener);
    },
  };
  for (const type of Object.keys(keyListeners)) {
    canvas.addEventListener(type, (e) => {
      // A key the program heard go down hears its release too.
      const taken = type === 'keyup' ? held.delete(e.code) || keyTaken(e) : keyTaken(e);
      if (!taken) return;
      if (type === 'keydown') held.set(e.code, e);
      for (const listener of keyListeners[type]) listener(e);
      // A key the program takes does nothing in the page (a digit types
      // nothing, an arrow scrolls nothing), unless the program reads typed
      // text (options.text), which the browser reports only for a keydown
      // whose default goes on.
      if (type === 'keydown' && !typing) e.preventDefault();
    });
  }
  // The focus leaving the canvas (Tab, a click elsewhere) releases the keys
  // the program holds, whose keyups go elsewhere.
  canvas.addEventListener('blur', () => {
    for (const [code, down] of held) {
      const up = { type: 'keyup', code, key: down.key, keyCode: down.keyCode, location: down.location,
                   preventDefault() {} };
      for (const listener of keyListeners.keyup) listener(up);
    }
    held.clear();
  });

  // Fullscreen, asked by the program (Alt+Enter, F11) or by the page's
  // button: the whole page, so fit() keeps the screen filling it on black. A
  // browser grants it only inside the handler of a key or a tap, so the
  // program's request waits for the next.
  function setFullscreen(on) {
    if (on && !document.fullscreenElement && root.requestFullscreen) root.requestFullscreen().catch(() => {});
    if (!on && document.fullscreenElement) document.exitFullscreen().catch(() => {});
  }
  let fullscreenWanted = null;
  function fullscreen(on) { fullscreenWanted = !!on; }
  for (const type of ['keyup', 'mouseup', 'touchend']) {
    window.addEventListener(type, () => {
      if (fullscreenWanted === null) return;
      const on = fullscreenWanted;
      fullscreenWanted = null;
      setFullscreen(on);
    }, true);
  }
  if (fullscreenButton) {
    fullscreenButton.addEventListener('click', () => {
      setFullscreen(!document.fullscreenElement);
      canvas.focus();
    });
  }
  document.addEventListener('fullscreenchange', () => {
    root.classList.toggle('fullscreen', !!document.fullscreenElement);
    if (fullscreenButton) fullscreenButton.setAttribute('aria-pressed', document.fullscreenElement ? 'true' : 'false');
    fit();
  });

  // The program writes the whole canvas every frame and reads it back when it
  // locks the screen. Its first frame ends the loading.
  canvas.getContext('2d', { willReadFrequently: true });
  window.framesShown = 0;
  const putImageData = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    const result = putImageData.apply(this, args);
    if (this.canvas === canvas) {
      if (++window.framesShown === 1) shown();
      drawView();
    }
    return result;
  };
  function shown() {
    root.classList.remove('loading');
    if (!document.activeElement || document.activeElement === document.body) canvas.focus();
  }

  // Folders kept in the browser's storage (IndexedDB): read in before the
  // program starts, written back whenever the program has saved a file
  // (Module.onFileSaved, called by the engine's save). One write at a time;
  // a save during a write is written by one more after it.
  function storage(Module, folders) {
    let writing = false, again = false;
    function persist() {
      if (writing) { again = true; return; }
      writing = true;
      Module.FS.syncfs(false, (err) => {
        writing = false;
        if (err) console.log(`the save could not be kept in the browser's storage: ${err}`);
        if (again) { again = false; persist(); }
      });
    }
    Module.onFileSaved = persist;
    Module.preRun.push(() => {
      const FS = Module.FS;
      for (const folder of folders) {
        FS.mkdirTree(folder);
        FS.mount(FS.filesystems.IDBFS, {}, folder);
      }
      Module.addRunDependency('storage');
      FS.syncfs(true, (err) => {
        if (err) console.log(`the browser's storage could not be read: ${err}`);
        Module.removeRunDependency('storage');
      });
    });
  }

  // The program ended (its close button, Escape): say thanks and offer to
  // start again. Anything else that stops it is a failure, said as one.
  window.gameEnded = false;
  function finished(status) {
    if (status !== 0) { failed(`The program stopped with status ${status}. Reload the page to start again.`); return; }
    ended = true;
    window.gameEnded = true;
    window.exitStatus = status;
    root.classList.add('ended');
  }
  function failed(text) {
    ended = true;
    window.pageFailed = text;
    root.classList.remove('loading');
    root.classList.add('failed');
    const message = document.getElementById('message-text');
    if (message) message.textContent = text;
    else console.error(text);
  }
  const again = document.getElementById('again');
  if (again) again.addEventListener('click', () => location.reload());
  const retry = document.getElementById('retry');
  if (retry) retry.addEventListener('click', () => location.reload());

  // The downloads' progress: bytes arrived of the bytes expected, the sizes
  // the build wrote into build.js (a server's compression hides them).
  const bar = document.getElementById('progress');
  const progress = { arrived: {}, expected: {} };
  function showProgress() {
    let arrived = 0, expected = 0;
    for (const name of Object.keys(progress.expected)) {
      arrived += Math.min(progress.arrived[name] || 0, progress.expected[name]);
      expected += progress.expected[name];
    }
    const part = expected ? arrived / expected : 0;
    window.loadingDone = part;
    if (!bar) return;
    bar.style.setProperty('--done', `${part}`);
    bar.setAttribute('aria-valuenow', `${Math.round(100 * part)}`);
  }

  function loadingSays(text) {
    const line = document.getElementById('loading-text');
    if (line) line.textContent = text;
  }

  // One of the program's files as an ArrayBuffer, counted as it arrives;
  // rejects with the sentence the page shows.
  async function download(name) {
    const sizes = (window.BUILD && window.BUILD.files) || {};
    progress.expected[name] = sizes[name] || 1;
    let response;
    try {
      response = await fetch(name);
    } catch {
      throw new Error(`${name} could not be downloaded: the connection failed or something blocked it. ` +
                      'Check the connection and try again.');
    }
    if (!response.ok) {
      throw new Error(`${name} is missing on the server (${response.status}${response.statusText ? ` ${response.statusText}` : ''}). ` +
                      'The page was put up without it: deploy the whole site folder.');
    }
    if (!sizes[name] && !response.headers.get('Content-Encoding'))
      progress.expected[name] = Number(response.headers.get('Content-Length')) || 1;
    const reader = response.body.getReader();
    const parts = [];
    let length = 0, last = Date.now();
    const watch = setInterval(() => {
      if (Date.now() - last > STALL_MS) loadingSays(`The download of ${name} has stalled; it goes on when the connection comes back.`);
    }, 1000);
    try {
      for (;;) {
        let chunk;
        try {
          chunk = await reader.read();
        } catch {
          throw new Error(`The download of ${name} broke off. Check the connection and try again.`);
        }
        if (chunk.done) break;
        parts.push(chunk.value);
        length += chunk.value.length;
        last = Date.now();
        progress.arrived[name] = length;
        showProgress();
      }
    } finally {
      clearInterval(watch);
    }
    progress.expected[name] = length;
    progress.arrived[name] = length;
    showProgress();
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const part of parts) { bytes.set(part, at); at += part.length; }
    return bytes.buffer;
  }

  // What stands in the way before any download: a page opened as a file, a
  // browser without WebAssembly.
  function obstacle() {
    if (location.protocol === 'file:')
      return 'This page was opened as a file, which browsers do not let it load the game from: ' +
             'open it through a web server: make web-serve, then the address it prints.';
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function')
      return 'This browser cannot run WebAssembly, which the game needs: open the page in a current browser.';
    return '';
  }

  // The service worker, once the program's own files are in: it keeps every
  // file of the site for a visit without a network.
  function keepOffline() {
    if (!('serviceWorker' in navigator) || !window.BUILD) return;
    navigator.serviceWorker.register('sw.js').catch((err) => console.log(`no offline copy: ${err}`));
  }

  async function load(Module, options) {
    const name = options.program;
    const names = [`${name}.js`, `${name}.wasm`];
    if (options.data) names.push(`${name}.data`);
    const [code, wasm, data] = await Promise.all(names.map(download));
    loadingSays('Starting…');
    Module.wasmBinary = wasm;
    if (data) Module.getPreloadedPackage = (file) => (file.endsWith(`${name}.data`) ? data : null);
    const script = document.createElement('script');
    script.textContent = `${new TextDecoder().decode(code)}\n//# sourceURL=${name}.js`;
    document.body.appendChild(script);
    keepOffline();
  }

  function start(options) {
    const Module = {
      canvas,
      keyboardListeningElement: keyGate,
      arguments: options.arguments || [],
      preRun: [],
      locateFile: (file) => file,
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onExit: finished,
      onAbort: (what) => failed(`The program stopped with an error${what ? ` (${what})` : ''}. ` +
                                'Reload the page to start again.'),
    };
    if (options.storage) storage(Module, options.storage);
    for (const code of options.keys || []) ENGINE_KEYS.add(code);
    typing = !!options.text;
    window.Module = Module;
    fit();
    // Without a program named, the page's own script tag loads it.
    if (!options.program) return Module;
    root.classList.add('loading');
    showProgress();
    const stop = obstacle();
    if (stop) failed(stop);
    else load(Module, options).catch((err) => failed(err.message));
    return Module;
  }

  fit();
  return { fit, start, fullscreen };
})();
