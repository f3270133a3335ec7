// page.js: what both pages (the game's and the engine tour's) do around the
// program's canvas, loaded before the program's own script:
//  - the canvas is shown at the largest whole number of device pixels per
//    screen pixel that fits the visible window, centred, and the page's text
//    (#info) goes beside it, below it when it fits there whole, or out of
//    sight; chosen again whenever the window changes size or the phone turns;
//  - touches on the canvas are the stylus: the page neither scrolls nor zooms
//    under them, and a cancelled touch is lifted;
//  - the canvas's context is made before the program asks for it, as one the
//    program reads back every frame;
//  - window.framesShown counts the frames the program has shown;
//  - page.start(options) sets up the program's Module, with the folders
//    given in options.storage kept in the browser's storage across reloads.
'use strict';
window.page = (() => {
  const WIDTH = 240, HEIGHT = 320;  // the screen in screen pixels
  const SIDE_TEXT = 200;            // the narrowest column of text beside the canvas, CSS pixels
  const GAP = 12;

  const canvas = document.getElementById('screen');
  const info = document.getElementById('info');
  const root = document.documentElement;

  // The canvas's size and place: whole device pixels, set as a transform (page.css).
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const view = window.visualViewport;
    const width = root.clientWidth, height = view ? Math.min(view.height, window.innerHeight) : window.innerHeight;
    const devWidth = Math.floor(width * ratio), devHeight = Math.floor(height * ratio);
    const scale = Math.max(1, Math.min(Math.floor(devWidth / WIDTH), Math.floor(devHeight / HEIGHT)));
    const w = WIDTH * scale, h = HEIGHT * scale;  // device pixels
    const cssW = w / ratio, cssH = h / ratio;

    // Beside: a column of text in the room left of the centred canvas.
    const side = (width - cssW) / 2 - 2 * GAP;
    let layout = 'hidden', top = Math.floor((devHeight - h) / 2);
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
    const left = Math.floor((devWidth - w) / 2);
    root.dataset.layout = layout;
    root.style.setProperty('--screen-zoom', `${scale / ratio}`);
    root.style.setProperty('--screen-left', `${left / ratio}px`);
    root.style.setProperty('--screen-top', `${top / ratio}px`);
    if (layout === 'beside') {
      info.style.width = `${Math.min(side, 360)}px`;
      info.style.left = `${Math.max(GAP, left / ratio - GAP - Math.min(side, 360))}px`;
      info.style.top = `${Math.max(GAP, (height - info.offsetHeight) / 2)}px`;
    } else if (layout === 'below') {
      info.style.left = `${(width - info.offsetWidth) / 2}px`;
      info.style.top = `${(top + h) / ratio + GAP}px`;
    }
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
  fit();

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
  // The keys the program has do nothing in the page: the cursor and paging
  // keys and Space do not scroll it, the function keys (F11 the whole screen,
  // F12 a screenshot, F9 a recording) reach the program alone. The keys that
  // type a character keep their default, so the browser reports the character
  // typed (the program's typed text); Space types its space without it.
  const programKeys = ['Tab', 'PageUp', 'PageDown', 'Home', 'End', ' '];
  window.addEventListener('keydown', (e) => {
    if (e.key.startsWith('Arrow') || /^F([1-9]|1[0-2])$/.test(e.key) || programKeys.includes(e.key)) e.preventDefault();
  });

  // Fullscreen, asked by the program (Alt+Enter): the whole page, so fit()
  // keeps the canvas at a whole scale, centred on black. A browser grants it
  // only inside the handler of a key or a tap, so the request waits for the next.
  let fullscreenWanted = null;
  function fullscreen(on) { fullscreenWanted = !!on; }
  for (const type of ['keyup', 'mouseup', 'touchend']) {
    window.addEventListener(type, () => {
      if (fullscreenWanted === null) return;
      const on = fullscreenWanted;
      fullscreenWanted = null;
      if (on && !document.fullscreenElement && root.requestFullscreen) root.requestFullscreen().catch(() => {});
      if (!on && document.fullscreenElement) document.exitFullscreen().catch(() => {});
    }, true);
  }
  document.addEventListener('fullscreenchange', () => {
    root.classList.toggle('fullscreen', !!document.fullscreenElement);
    fit();
  });

  // The program writes the whole canvas every frame and reads it back when it locks the screen.
  canvas.getContext('2d', { willReadFrequently: true });
  window.framesShown = 0;
  const putImageData = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    if (this.canvas === canvas) ++window.framesShown;
    return putImageData.apply(this, args);
  };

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

  // The program ended (its close button, Escape): say thanks and offer to start again.
  window.gameEnded = false;
  function ended(status) {
    window.gameEnded = true;
    window.exitStatus = status;
    root.classList.add('ended');
  }
  const again = document.getElementById('again');
  if (again) again.addEventListener('click', () => location.reload());

  function start(options) {
    const Module = {
      canvas,
      arguments: options.arguments || [],
      preRun: [],
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onExit: ended,
      onAbort: () => ended(-1),
    };
    if (options.storage) storage(Module, options.storage);
    window.Module = Module;
    canvas.focus();
    return Module;
  }

  return { fit, start, fullscreen };
})();
