// browser_test.js: the browser build in headless Chromium, driven through
// puppeteer-core with real pointer and touch input on the pages served on
// 127.0.0.1, each scenario in a browser context of its own (no storage
// shared), and any console error or warning on a page a failure. The game's
// sound: no sound output before the page's first gesture (read without
// puppeteer's evaluate, which counts as one), and after the first key, click
// or tap an output that runs, fed by the mixer, never starved; so on the
// tour's page when the tour asks for sound. On the desktop and the upright
// phone the samples handed to Web Audio hold the move's sound (never a run
// of full-scale samples), only zeros while M has muted the game, and sound
// again after M once more.
//  - desktop (800 x 900, mouse): the page's files come gzip-compressed, the
//    rules screen matches the headless reference frame, a click leaves the rules, a colour button makes a move,
//    frames are paced (counted by the page over 5 seconds), the close button
//    reaches the "thanks for playing" state, whose button starts a new game,
//    in which quick taps of Return pass the rules, number keys make moves
//    and right Shift ends the game;
//  - a phone upright (390 x 844) and on its side (844 x 390), 3 device pixels
//    a CSS pixel, by touch, and a 1366 x 657 laptop window by mouse: the
//    screen is shown whole, filling its frame (a whole number of device
//    pixels per screen pixel while that covers 85 % of the limiting side,
//    else the whole side) and as sharp as its size allows; taps (clicks) pass the
//    rules and make a move; the upright phone is then turned on its side and
//    the canvas is placed again; the close button reaches the thanks state;
//    on the upright phone two colour buttons tapped 150 ms apart, the second
//    while the first move plays, count two moves (the counter read);
//  - the engine tour's page, at the laptop size by mouse and upright on the
//    phone by touch: it starts and shows the frame-rate digits, its arrows
//    turn the page, the Pictures page browses the sample pictures shipped
//    with the page, a letter taught on the Letters page (and the page
//    itself) is still there after a reload, and a cancelled touch ends a
//    stroke as a lift does;
//  - the game in a host's frame of 960 x 600, in a 500 x 300 window and on a
//    phone on its side with its address bar (740 x 304 at 3): filling, sharp,
//    the full-screen button beside the screen (in the frame it goes to the
//    whole screen and back), a move made;
//  - the browser's keys: during play Ctrl+=, Ctrl+F, F5, Ctrl+R and letters
//    not cancelled, Tab off the screen (a key held then released for the
//    game); after Escape Tab reaches "Play again";
//  - loading over Slow 3G: a moving progress bar from the page's first paint;
//    the .wasm blocked or answering 404, the tour's .data missing, no
//    WebAssembly, the page opened as a file: a message, never the end page;
//  - offline: after a first visit both pages play without a network, and a
//    new build deployed is taken on the next visit and played offline;
//  - the zip for a game host, served: everything in it asked for, nothing
//    missing, the screen named for assistive technology; ETags answered 304;
//    no build file in the site; a busy port said in one line.
// SCENARIOS="keys,zip" runs only the scenarios named.
// Usage: node browser_test.js <url> <work dir> <game_frames> [screenshot.png]
// With a screenshot name, the desktop game is saved there and every other
// scenario beside it (name-<scenario>.png).
'use strict';
const { PredefinedNetworkConditions } = require('puppeteer-core');
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');
const { W, H, COUNTER, sleep, fail, launch, watch, pngPixels, differIn: rgbDifferIn, steady,
        changesIn: rgbChangesIn, lastLine, framesSay } = require('./browser_common');
const { execFileSync, spawn } = require('child_process');

const [url, work, frames, screenshot] = process.argv.slice(2);
const site = path.resolve(process.env.WEB_SITE || 'build-web/site');  // the folder the server serves
const buttonX = (b) => 21 + 33 * b;   // colour button b's centre; y 276 (even b) or 296 (odd b) in play
const TOUR_DOTS = [80, 300, 160, 314];  // the tour's page dots
const TOUR_FPS = [0, 0, 14, 7];         // the frame-rate digits in the top-left corner
const TOUR_PREVIEW = [130, 166, 234, 290];  // the picture shown on the Pictures page
const PAD_RISE = [[30, 150], [50, 130], [70, 110], [90, 90], [110, 70], [130, 50]];  // a stroke on the Letters pad

// Where a page shows the program: the page itself, or the frame it is
// embedded in (page.screenFrame) with the frame's place on the page.
async function screenTarget(page) {
  const frame = page.screenFrame;
  if (!frame) return { target: page, offset: [0, 0] };
  const offset = await page.evaluate(() => {
    const r = document.querySelector('iframe').getBoundingClientRect();
    return [r.x, r.y];
  });
  return { target: frame, offset };
}

// The screen's rectangle on the top page, in device pixels.
async function screenRect(page) {
  const { target, offset } = await screenTarget(page);
  return target.evaluate(([ox, oy]) => {
    const r = document.getElementById('screen').getBoundingClientRect(), k = devicePixelRatio;
    return [Math.round((r.x + ox) * k), Math.round((r.y + oy) * k), Math.round(r.width * k), Math.round(r.height * k)];
  }, offset);
}

// The canvas as shown, from a screenshot of the window in device pixels:
// one sample at the centre of every screen pixel, and, at a whole scale, how
// many of the screen pixels are not one solid block of device pixels.
// Shown smaller than 1.5 device pixels a screen pixel, the program's canvas
// is read instead (sharpness compares what is shown with it).
async function canvasShot(page) {
  const [left, top, width, height] = await screenRect(page);
  if (width < 1.5 * W) {
    const { target } = await screenTarget(page);
    const rgba = Buffer.from(await target.evaluate(readScreen), 'base64'), rgb = Buffer.alloc(W * H * 3);
    for (let i = 0; i < W * H; ++i) rgba.copy(rgb, 3 * i, 4 * i, 4 * i + 3);
    return { w: W, h: H, scale: width / W, blurred: 0, rgb: rgb.toString('base64') };
  }
  const { width: across, bpp, px } = pngPixels(Buffer.from(await page.screenshot()));
  const scale = width / W, scaleY = height / H;
  const whole = Math.abs(scale - Math.round(scale)) < 0.01 && Math.abs(scaleY - scale) < 0.01;
  const rgb = Buffer.alloc(W * H * 3);
  let blurred = 0;
  for (let y = 0; y < H; ++y)
    for (let x = 0; x < W; ++x) {
      const at = (dx, dy) => ((top + Math.floor(y * scaleY + dy)) * across + left + Math.floor(x * scale + dx)) * bpp;
      const mid = at(scale / 2, scaleY / 2);
      px.copy(rgb, (y * W + x) * 3, mid, mid + 3);
      if (!whole) continue;
      // The block's corners against its centre.
      for (const [dx, dy] of [[0, 0], [scale - 1, 0], [0, scale - 1], [scale - 1, scale - 1]]) {
        const p = at(dx, dy);
        if (Math.abs(px[p] - px[mid]) + Math.abs(px[p + 1] - px[mid + 1]) + Math.abs(px[p + 2] - px[mid + 2]) > 6) {
          ++blurred;
          break;
        }
      }
    }
  return { w: W, h: H, scale, blurred, rgb: rgb.toString('base64') };
}

// The program's canvas, its RGBA bytes in base64 (run on the page).
function readScreen() {
  const d = document.getElementById('screen').getContext('2d').getImageData(0, 0, 240, 320).data;
  let s = '';
  for (let i = 0; i < d.length; i += 8192) s += String.fromCharCode(...d.subarray(i, i + 8192));
  return btoa(s);
}

// For each of n device pixels across m screen pixels, the screen pixels it
// covers with the part of it each covers.
function coverage(n, m) {
  const out = [];
  for (let d = 0; d < n; ++d) {
    const a = (d * m) / n, b = ((d + 1) * m) / n, parts = [];
    for (let s = Math.floor(a); s < b && s < m; ++s) {
      const part = Math.min(b, s + 1) - Math.max(a, s);
      if (part > 1e-9) parts.push([s, part / (b - a)]);
    }
    out.push(parts);
  }
  return out;
}

// How far the picture shown is from the sharpest the size allows: every
// device pixel against the average of the screen pixels under it (the
// program's canvas read back), as the mean difference in levels of 255 per
// channel. Pixels of uneven widths, or a smooth scaling straight from the
// screen's own size, come out several times further than nearest pixels at
// a whole scale followed by one smooth step.
async function sharpness(page) {
  const { target } = await screenTarget(page);
  const read = () => target.evaluate(readScreen);
  // The program's frames held back while the picture is compared (the page
  // draws the screen only from them), so the one read is the one shown.
  await target.evaluate(() => {
    const proto = CanvasRenderingContext2D.prototype, put = proto.putImageData;
    window.heldPut = put;
    proto.putImageData = function (...args) { return this.canvas.id === 'screen' ? undefined : put.apply(this, args); };
  });
  try {
    await sleep(100);
    const src = Buffer.from(await read(), 'base64');
    const [left, top, w, h] = await screenRect(page);
    const shot = pngPixels(Buffer.from(await page.screenshot()));
    const across = coverage(w, W), down = coverage(h, H);
    let sum = 0;
    for (let y = 0; y < h; ++y)
      for (let x = 0; x < w; ++x) {
        const p = ((top + y) * shot.width + left + x) * shot.bpp;
        for (let c = 0; c < 3; ++c) {
          let ideal = 0;
          for (const [sy, ky] of down[y]) for (const [sx, kx] of across[x]) ideal += ky * kx * src[(sy * W + sx) * 4 + c];
          sum += Math.abs(ideal - shot.px[p + c]);
        }
      }
    return sum / (w * h * 3);
  } finally {
    await target.evaluate(() => { CanvasRenderingContext2D.prototype.putImageData = window.heldPut; });
  }
}
const SHARP = 1.2;  // the farthest a sharp picture may be, in levels (uneven pixels or one smooth step: 1.8 to 6.5)

function writePpm(shot, file) {
  fs.writeFileSync(file, Buffer.concat([Buffer.from(`P6\n${shot.w} ${shot.h}\n255\n`),
                                        Buffer.from(shot.rgb, 'base64')]));
}

// Whether the shot matches the reference rules screen, with the comparison's line.
function rulesCheck(shot) {
  writePpm(shot, `${work}/shot.ppm`);
  return framesSay(frames, ['check-rules-file', `${work}/shot.ppm`]);
}

// Whether two shots differ inside a rectangle of screen pixels.
const differIn = (a, b, rect) => rgbDifferIn(Buffer.from(a.rgb, 'base64'), Buffer.from(b.rgb, 'base64'), rect);

// Screen pixels inside a rectangle brighter than `level` in every channel.
function brightIn(shot, [x0, y0, x1, y1], level) {
  const p = Buffer.from(shot.rgb, 'base64');
  let n = 0;
  for (let y = y0; y < y1; ++y)
    for (let x = x0; x < x1; ++x)
      if (p[(y * W + x) * 3] > level && p[(y * W + x) * 3 + 1] > level && p[(y * W + x) * 3 + 2] > level) ++n;
  return n;
}

// A key held for a tenth of a second, as a person presses it.
async function press(page, key) {
  await page.keyboard.down(key);
  await sleep(100);
  await page.keyboard.up(key);
}

// A key tapped as fast as a script can: press and release back to back, most
// often inside one frame. The keypad's digits are sent as a keypad with Num
// Lock on sends them (puppeteer's own keypad keys are those of Num Lock off:
// the cursor and page keys).
async function tap(page, key) {
  const keypad = /^Numpad([0-9])$/.exec(key);
  if (!keypad) return page.keyboard.press(key);
  const client = await page.target().createCDPSession();
  const digit = keypad[1];
  const event = { windowsVirtualKeyCode: 96 + Number(digit), code: key, key: digit, location: 3 };
  await client.send('Input.dispatchKeyEvent', { type: 'keyDown', text: digit, ...event });
  await client.send('Input.dispatchKeyEvent', { type: 'keyUp', ...event });
  await client.detach();
}

// A screen pixel's centre in the page's CSS pixels, wherever the canvas is shown.
async function pagePoint(page, x, y) {
  const box = await (await (page.screenFrame || page).$('#screen')).boundingBox();
  return [box.x + (x + 0.5) * box.width / W, box.y + (y + 0.5) * box.height / H];
}

// The stylus of a scenario: the mouse, or a finger on the touch screen. A tap
// is a press and a release sent together, as quick as a real tap; a stroke
// is held through one point a frame or so.
function stylus(page, touch) {
  return {
    async tap(x, y) {
      const [px, py] = await pagePoint(page, x, y);
      if (touch) await page.touchscreen.tap(px, py);
      else await page.mouse.click(px, py);
    },
    async stroke(points) {
      const at = [];
      for (const [x, y] of points) at.push(await pagePoint(page, x, y));
      if (touch) await page.touchscreen.touchStart(...at[0]);
      else { await page.mouse.move(...at[0]); await page.mouse.down(); }
      for (const p of at.slice(1)) {
        await sleep(60);
        if (touch) await page.touchscreen.touchMove(...p);
        else await page.mouse.move(...p);
      }
      await sleep(60);
      if (touch) await page.touchscreen.touchEnd();
      else await page.mouse.up();
    },
  };
}

// Waits until the counter stays the same between two shots; returns the last.
const settle = (page) => steady(() => canvasShot(page), differIn, COUNTER);
const changesIn = (page, before, rect, quarters) => rgbChangesIn(() => canvasShot(page), differIn, before, rect, quarters);

// The rules typed out (at two glyphs a frame, about four seconds) and matching the headless frame.
async function rulesShown(page) {
  let check = { ok: false, text: 'no frame' };
  for (let i = 0; i < 60 && !check.ok; ++i) {
    check = rulesCheck(await canvasShot(page));
    if (!check.ok) await sleep(250);
  }
  if (!check.ok) fail(`the rules screen does not match the headless frame: ${check.text}`);
  return check.text;
}

// The rules left by a tap, then a move made by a colour button; if the first was the current colour, the second is not.
async function playMove(page, pen) {
  await pen.tap(120, 200);
  await sleep(1000);
  const before = await settle(page);
  if (rulesCheck(before).ok) fail('the tap did not leave the rules screen');
  await buttonMove(page, pen, before);
}

// A move made by a colour button; if the first was the current colour, the second is not.
async function buttonMove(page, pen, before) {
  before = before || await settle(page);
  await pen.tap(120, 296);
  if (!(await changesIn(page, before, COUNTER, 16))) {
    await pen.tap(153, 276);
    if (!(await changesIn(page, before, COUNTER, 40))) fail('no move was made');
  }
}

// The moves left that a shot shows, read by the headless renderer.
function movesShown(shot) {
  writePpm(shot, `${work}/counter.ppm`);
  try {
    return Number(lastLine(execFileSync(frames, ['counter', `${work}/counter.ppm`])));
  } catch (e) {
    return fail(`the moves counter cannot be read: ${lastLine(e.stdout || e.message)}`);
  }
}

// Buttons 0 and 1 tapped 150 ms apart, the second while the first move plays:
// two moves counted. The last move was button 3 or 4 (buttonMove), so neither is current.
async function quickTaps(page, pen, label) {
  const left = movesShown(await settle(page));
  await pen.tap(buttonX(0), 276);
  await sleep(150);
  await pen.tap(buttonX(1), 296);
  await sleep(3000);
  const now = movesShown(await settle(page));
  if (now !== left - 2) fail(`${label}: two colours tapped 150 ms apart: ${left} moves left, then ${now}, not ${left - 2}`);
  console.log(`${label}: two colours tapped 150 ms apart: ${left} moves left, then ${now}`);
}

// The close button ends the game: the page thanks the player and offers a new game.
async function closeToThanks(page, pen) {
  await pen.tap(232, 8);
  await page.waitForFunction(() => window.gameEnded, { timeout: 5000 }).catch(() => fail('the game did not end'));
  const ended = await page.evaluate(() => {
    const thanks = document.getElementById('thanks'), r = document.getElementById('again').getBoundingClientRect();
    return { status: window.exitStatus,
             thanks: getComputedStyle(thanks).display !== 'none' && thanks.textContent.includes('Thanks for playing'),
             button: r.width > 0 && r.top >= 0 && r.bottom <= innerHeight };
  });
  if (ended.status !== 0 || !ended.thanks || !ended.button) fail(`after the close button: ${JSON.stringify(ended)}`);
}

// The screen shown whole, uncovered, nothing to scroll, filling its frame:
// at the largest whole number of device pixels per screen pixel when that
// covers at least 85 % of the side that limits it, otherwise the whole
// limiting side; every screen pixel a solid block at a whole scale, and at
// any scale as sharp as the size allows (sharpness). Returns the scale.
async function layoutCheck(page, label) {
  const { target } = await screenTarget(page);
  await target.waitForFunction(() => window.framesShown > 5, { timeout: 15000 })
    .catch(() => fail(`${label}: no frame shown`));
  const m = await target.evaluate(() => {
    const canvas = document.getElementById('screen'), r = canvas.getBoundingClientRect();
    const points = [[0.02, 0.02], [0.98, 0.02], [0.02, 0.98], [0.98, 0.98], [0.5, 0.5]];
    return { x: r.x, y: r.y, w: r.width, h: r.height, vw: innerWidth, vh: innerHeight, ratio: devicePixelRatio,
             scrollW: document.documentElement.scrollWidth, scrollH: document.documentElement.scrollHeight,
             covered: points.filter(([fx, fy]) => document.elementFromPoint(r.x + fx * r.width, r.y + fy * r.height) !== canvas).length };
  });
  const where = `${label}: canvas ${m.w} x ${m.h} at ${m.x}, ${m.y} in ${m.vw} x ${m.vh} at ${m.ratio}x`;
  if (m.x < 0 || m.y < 0 || m.x + m.w > m.vw + 0.01 || m.y + m.h > m.vh + 0.01) fail(`${where}: not shown whole`);
  if (m.scrollW > m.vw || m.scrollH > m.vh) fail(`${where}: the page scrolls (${m.scrollW} x ${m.scrollH})`);
  if (m.covered) fail(`${where}: covered at ${m.covered} of 5 points`);
  const devW = Math.floor(m.vw * m.ratio), devH = Math.floor(m.vh * m.ratio);
  const widthLimits = devW * 320 < devH * 240;
  const room = widthLimits ? devW : devH, side = widthLimits ? 240 : 320;
  const shownSide = Math.round((widthLimits ? m.w : m.h) * m.ratio);
  const whole = Math.floor(Math.min(devW / 240, devH / 320));
  const scale = (m.w * m.ratio) / 240;
  if (Math.abs((m.h * m.ratio) / 320 - scale) > 0.01) fail(`${where}: not 3 by 4`);
  const isWhole = Math.abs(scale - Math.round(scale)) <= 0.02;
  if (whole >= 1 && whole * side >= 0.85 * room) {
    if (!isWhole || Math.round(scale) !== whole) fail(`${where}: ${scale.toFixed(3)} device pixels a screen pixel, not ${whole}`);
  } else if (shownSide < room - 1) {
    fail(`${where}: ${shownSide} of the ${room} device pixels of the ${widthLimits ? 'width' : 'height'} ` +
         `(a whole scale, ${whole}, would cover ${(100 * whole * side / room).toFixed(0)} %)`);
  }
  const fill = shownSide / room;
  const shot = await canvasShot(page);
  if (shot.blurred) fail(`${where}: ${shot.blurred} screen pixels are not solid blocks of device pixels`);
  const off = await sharpness(page);
  if (off > SHARP) fail(`${where}: the picture is ${off.toFixed(2)} levels from the sharpest, more than ${SHARP}`);
  console.log(`${label}: the canvas is shown whole at ${isWhole ? `${Math.round(scale)}` : scale.toFixed(3)} device ` +
              `pixels a screen pixel, ${(100 * fill).toFixed(0)} % of the ${widthLimits ? 'width' : 'height'}, ` +
              `${off.toFixed(2)} levels from the sharpest`);
  return scale;
}

// An expression's value read the way a page's own script would, not counting
// as a person's gesture (puppeteer's evaluate counts every call as one, which
// would let the page's sound start untouched).
async function quietEval(page, expression) {
  const cdp = await page.createCDPSession();
  try {
    return (await cdp.send('Runtime.evaluate', { expression, returnByValue: true })).result.value;
  } finally {
    await cdp.detach();
  }
}

// Before the first tap or key: the program runs, the page has had no gesture,
// and no sound output has been made yet (a browser keeps one made before a
// gesture suspended, and warns when the page tries to resume it). Whether the
// program has asked for sound (its device waits for the gesture), which the
// game must.
async function soundWaits(page, label, mustAsk = true) {
  for (let i = 0; i < 150 && !(await quietEval(page, 'window.framesShown > 5')); ++i) await sleep(100);
  const s = await quietEval(page, `({ active: navigator.userActivation.hasBeenActive, sdl: typeof SDL == 'object',
    output: typeof SDL == 'object' && SDL.audioContext ? SDL.audioContext.state : 'none',
    asked: Module.soundWaits === true })`);
  if (s.active) fail(`${label}: the page counts a gesture before the test made one`);
  if (!s.sdl) fail(`${label}: no SDL runtime on the page`);
  if (s.output !== 'none') fail(`${label}: a sound output (${s.output}) was made before any tap or key`);
  if (mustAsk && !s.asked) fail(`${label}: the program's sound device does not wait for the first tap or key`);
  console.log(`${label}: no sound output before the first tap or key` +
              (s.asked ? '; the sound device waits for it' : '; the program asked for no sound'));
  return s.asked;
}

// After the first tap or key: for two seconds the page's sound output runs,
// its clock advances, and the mixer's callback keeps the mix queued ahead of
// what plays (never starved, never more than a quarter second ahead): no
// buffer handed over after the output ran dry.
async function soundRuns(page, label) {
  await soundTaken(page);
  const samples = [];
  for (let i = 0; i < 20; ++i) {
    samples.push(await quietEval(page, `typeof SDL == 'object' && SDL.audioContext && SDL.audio ?
      { state: SDL.audioContext.state, now: SDL.audioContext.currentTime, queued: SDL.audio.nextPlayTime } : null`));
    await sleep(100);
  }
  if (samples.some((s) => !s)) fail(`${label}: the sound device was not opened by the first tap or key`);
  const states = [...new Set(samples.map((s) => s.state))];
  if (states.length !== 1 || states[0] !== 'running') fail(`${label}: the sound output is ${states.join(', ')}`);
  const ahead = samples.map((s) => s.queued - s.now);
  const played = samples[samples.length - 1].now - samples[0].now;
  if (played < 1.5) fail(`${label}: the sound output's clock advanced ${played.toFixed(2)} s in 1.9 s`);
  const least = Math.min(...ahead), most = Math.max(...ahead);
  if (least <= 0) fail(`${label}: the mix ran out (${(1000 * least).toFixed(0)} ms ahead)`);
  if (most > 0.25) fail(`${label}: the mix is queued ${(1000 * most).toFixed(0)} ms ahead of what plays`);
  const taken = await soundTaken(page);
  ranDry(taken, label);
  console.log(`${label}: the sound output runs; the mix is queued ${(1000 * least).toFixed(0)} to ` +
              `${(1000 * most).toFixed(0)} ms ahead of what plays; at most ${taken.pause.toFixed(0)} ms ` +
              `between two buffers handed over`);
}

// The samples the page hands to Web Audio, read where SDL copies each mixed
// buffer into the AudioBuffer it schedules (the copy wrapped once a page,
// through CDP, which is no gesture): since the last call, how many buffers,
// the loudest sample and the longest run of full-scale samples on one side,
// in 16-bit units, how many buffers came after the output had run dry, the
// longest pause between two buffers, in ms, and each buffer's loudest sample.
async function soundTaken(page, reset = true) {
  return quietEval(page, `(() => {
    if (!SDL.soundTaken) {
      const fill = SDL.fillWebAudioBufferFromHeap;
      SDL.fillWebAudioBufferFromHeap = function(ptr, frames, buffer) {
        fill.apply(this, arguments);
        const taken = SDL.soundTaken;
        ++taken.buffers;
        // Scheduled after the last queued one had already ended: the output ran dry in between.
        if (SDL.audio.nextPlayTime && SDL.audioContext.currentTime > SDL.audio.nextPlayTime) ++taken.starved;
        // The longest the page went without handing a buffer over (a busy main thread).
        const now = performance.now();
        if (SDL.soundHanded) taken.pause = Math.max(taken.pause, now - SDL.soundHanded);
        SDL.soundHanded = now;
        let bufferPeak = 0;
        for (let c = 0; c < buffer.numberOfChannels; ++c) {
          let run = taken.runs[c] || 0;  // a run goes on across buffers
          for (const v of buffer.getChannelData(c)) {
            const level = Math.abs(Math.round(v * 32768));
            taken.peak = Math.max(taken.peak, level);
            bufferPeak = Math.max(bufferPeak, level);
            run = level >= 32767 ? run + 1 : 0;
            taken.fullRun = Math.max(taken.fullRun, run);
          }
          taken.runs[c] = run;
        }
        taken.peaks.push(bufferPeak);
      };
      SDL.soundTaken = { buffers: 0, peak: 0, fullRun: 0, runs: [], starved: 0, pause: 0, peaks: [] };
    }
    const taken = SDL.soundTaken;
    if (${reset}) SDL.soundTaken = { buffers: 0, peak: 0, fullRun: 0, runs: [], starved: 0, pause: 0, peaks: [] };
    return taken;
  })()`);
}

// What the page handed to Web Audio since soundTaken was last called, over at
// least a second of buffers (waiting for the rest if the scenario has not
// yet): sound when `heard` (never a run of 3 or more full-scale samples, a
// mix that wrapped or clipped), all zero when not.
async function soundHeard(page, label, heard) {
  const second = 22050 / 512;
  let taken = await soundTaken(page, false);
  for (let i = 0; i < 20 && taken.buffers < second; ++i) {
    await sleep(100);
    taken = await soundTaken(page, false);
  }
  await soundTaken(page);
  if (taken.buffers < second) fail(`${label}: the page handed only ${taken.buffers} buffers to Web Audio`);
  if (heard && !taken.peak) fail(`${label}: the ${taken.buffers} buffers handed to Web Audio were all silent`);
  if (!heard && taken.peak) fail(`${label}: the sound was heard (peak ${taken.peak}) while muted`);
  if (taken.fullRun >= 3) fail(`${label}: the mix held ${taken.fullRun} full-scale samples in a row`);
  ranDry(taken, label);
  console.log(`${label}: ${heard ? 'heard' : 'silent'} in the ${taken.buffers} buffers handed to Web Audio ` +
              `(peak ${taken.peak} of 32768)`);
}

// The rules screen's tune once the first gesture has started the sound: over
// two seconds of buffers handed to Web Audio, every stretch of about 100 ms
// (four buffers of 512 frames) holds a sample above 200 of 32768, the tune's
// quietest moment at the game's music volume being about 600: heard without
// a gap, and the output never ran dry.
async function tuneHeard(page, label) {
  await soundTaken(page);
  await sleep(2000);
  const taken = await soundTaken(page);
  if (taken.peaks.length < 40) fail(`${label}: the page handed only ${taken.peaks.length} buffers to Web Audio`);
  let quietest = 32768;
  for (let i = 0; i + 4 <= taken.peaks.length; i += 4)
    quietest = Math.min(quietest, Math.max(...taken.peaks.slice(i, i + 4)));
  if (quietest < 200) fail(`${label}: a gap in the tune (its quietest 100 ms peaks at ${quietest} of 32768)`);
  ranDry(taken, label);
  console.log(`${label}: heard without a gap in ${taken.peaks.length} buffers (the quietest 100 ms peaks at ` +
              `${quietest} of 32768)`);
}

function ranDry(taken, label) {
  if (taken.starved) fail(`${label}: the sound output ran dry before ${taken.starved} of ${taken.buffers} buffers ` +
                          `(the page handed none over for ${taken.pause.toFixed(0)} ms)`);
}

// A move made by a number key on the main row: if the first was the current colour, the second is not.
async function keyMove(page, keys, label) {
  for (const key of keys) {
    const before = await settle(page);
    await tap(page, key);
    if (await changesIn(page, before, COUNTER, 16)) return;
  }
  fail(`${label}: neither ${keys.join(' nor ')} made a move`);
}

// M mutes the game: nothing is handed to Web Audio after the next move but
// zeros; M again and the move after is heard.
async function muteChecked(page, label, move) {
  await press(page, 'KeyM');
  await soundTaken(page);
  await move();
  await soundHeard(page, `${label}, muted by M, a move`, false);
  await press(page, 'KeyM');
  await soundTaken(page);
  await move();
  await soundHeard(page, `${label}, M again, a move`, true);
}

async function save(page, name) {
  if (!screenshot) return;
  await page.screenshot({ path: name ? screenshot.replace(/\.png$/, '') + `-${name}.png` : screenshot });
}

// The game at 800 x 900 by mouse and keys.
async function desktopGame(page) {
  await page.setViewport({ width: 800, height: 900, deviceScaleFactor: 1 });
  const encodings = {};
  page.on('response', (r) => {
    encodings[new URL(r.url()).pathname.replace(/.*\//, '') || 'index.html'] = r.headers()['content-encoding'] || 'none';
  });
  await page.goto(url);
  await soundWaits(page, 'desktop');
  // 2 device pixels a screen pixel would cover 71 % of the height: the screen is drawn 900 tall.
  const scale = await layoutCheck(page, 'desktop 800 x 900');
  if (Math.round(scale * 320) !== 900) fail(`an 800 x 900 window shows the canvas ${scale * 320} tall, not 900`);
  for (const file of ['index.html', 'page.js', 'virusflood.js', 'virusflood.wasm'])
    if (encodings[file] !== 'gzip') fail(`${file} was sent with encoding ${encodings[file]}, not gzip`);
  const pen = stylus(page, false);
  console.log(`rules screen matches the headless frame: ${await rulesShown(page)}`);
  // A key the game does not use is the page's first gesture: the sound starts on it.
  await tap(page, 'KeyA');
  await soundRuns(page, 'desktop, after a key');
  await tuneHeard(page, 'desktop, the rules tune after the first key');
  await soundTaken(page);
  await playMove(page, pen);
  console.log('a click left the rules and a colour button made a move');
  await settle(page);
  await soundHeard(page, 'desktop, a move by mouse', true);
  await muteChecked(page, 'desktop', () => keyMove(page, ['Digit1', 'Digit2', 'Digit3'], 'desktop'));
  await save(page, '');

  // Pacing: the page counts the frames shown.
  const [f0, t0] = await page.evaluate(() => [window.framesShown, performance.now()]);
  await sleep(5000);
  const [f1, t1] = await page.evaluate(() => [window.framesShown, performance.now()]);
  const shown = f1 - f0, rate = shown / ((t1 - t0) / 1000);
  console.log(`pacing: ${shown} frames in ${((t1 - t0) / 1000).toFixed(2)} s, ${rate.toFixed(1)} frames per second`);
  if (shown < 150 || shown > 250) fail(`${shown} frames in 5 seconds, not 150 to 250`);

  await closeToThanks(page, pen);
  console.log('the close button reached the thanks-for-playing state');
  await page.click('#again');
  for (let i = 0; i < 100 && !(await quietEval(page, '!window.gameEnded && window.framesShown > 10')); ++i)
    await sleep(100);
  if (!(await quietEval(page, '!window.gameEnded && window.framesShown > 10'))) fail('"Play again" did not start a new game');
  console.log('"Play again" started a new game');
  // The reloaded page keeps the gesture made on the last one: its sound starts at once.
  await soundRuns(page, 'desktop, played again');

  // Quick taps of Return pass the rules (shown whole, then left), the number
  // keys of the main row and the keypad make moves, and right Shift ends the
  // game as the close button does; a left Shift does not.
  await tap(page, 'Enter');
  await sleep(300);
  await tap(page, 'Enter');
  await sleep(1500);
  if (rulesCheck(await canvasShot(page)).ok) fail('a quick tap of Return did not leave the rules screen');
  for (const keys of [['Digit1', 'Digit2'], ['Numpad3', 'Numpad4']]) {
    let moved = false;
    for (const key of keys) {
      const before = await settle(page);
      await tap(page, key);
      if (await changesIn(page, before, COUNTER, 16)) { moved = true; break; }
    }
    if (!moved) fail(`neither ${keys.join(' nor ')} made a move`);
  }
  console.log('quick taps of Return passed the rules; number keys made moves');
  await press(page, 'ShiftLeft');
  await sleep(500);
  if (await page.evaluate(() => window.gameEnded)) fail('the left Shift ended the game');
  await press(page, 'ShiftRight');
  await page.waitForFunction(() => window.gameEnded, { timeout: 5000 })
    .catch(() => fail('right Shift did not end the game'));
  console.log('Return passed the rules and right Shift ended the game');
}

const PHONE = { deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const UPRIGHT = { width: 390, height: 844, ...PHONE }, SIDEWAYS = { width: 844, height: 390, ...PHONE };
const LAPTOP = { width: 1366, height: 657, deviceScaleFactor: 1 };

// The game on a viewport, by touch or by mouse; `turned`, a viewport the
// device is turned to after the move; `sound`, the move heard and M muting
// the next ones; `quick`, two colours tapped during one move both counted.
function sizedGame(label, viewport, touch, turned, sound = false, quick = false) {
  return async (page) => {
    await page.setViewport(viewport);
    await page.goto(url);
    await soundWaits(page, label);
    await layoutCheck(page, label);
    const pen = stylus(page, touch);
    await rulesShown(page);
    await soundTaken(page);
    await playMove(page, pen);
    console.log(`${label}: ${touch ? 'taps' : 'clicks'} passed the rules and made a move`);
    if (sound) await soundHeard(page, `${label}, a move by ${touch ? 'touch' : 'mouse'}`, true);
    await soundRuns(page, `${label}, after a ${touch ? 'tap' : 'click'}`);
    if (sound) await muteChecked(page, label, () => buttonMove(page, pen));
    if (quick) await quickTaps(page, pen, label);
    await save(page, label.replace(/[^a-z0-9]+/g, '-'));
    if (turned) {
      await page.setViewport(turned);
      await sleep(300);
      await layoutCheck(page, `${label}, turned`);
    }
    await closeToThanks(page, pen);
    console.log(`${label}: the close button reached the thanks-for-playing state`);
  };
}

// The tour started and showing the frame rate: a shot of it.
async function tourStarted(page, label) {
  await layoutCheck(page, label);
  for (let i = 0; i < 20; ++i) {
    const shot = await canvasShot(page);
    if (brightIn(shot, TOUR_FPS, 180) >= 6) return shot;
    await sleep(250);
  }
  fail(`${label}: no frame-rate digits in the top-left corner`);
}

// An arrow turns the page: the lit dot moves.
async function turnPage(page, pen, x, label) {
  const before = await canvasShot(page);
  await pen.tap(x, 306);
  if (!(await changesIn(page, before, TOUR_DOTS, 8))) fail(`${label}: the arrow at ${x} did not turn the page`);
  await sleep(300);
}

// The letter the next "recognised" line of the tour names.
function recognisedLine(page) {
  return new Promise((resolve) => {
    const listen = (m) => {
      const found = /^recognised (.)/.exec(m.text());
      if (!found) return;
      page.off('console', listen);
      resolve(found[1]);
    };
    page.on('console', listen);
  });
}

async function strokeRead(page, pen, label) {
  const line = recognisedLine(page);
  await pen.stroke(PAD_RISE);
  return Promise.race([line, sleep(5000).then(() => fail(`${label}: the stroke on the pad was not read`))]);
}

// F12 and F9 offer the page's screenshot and recording as downloads: the
// links the page clicks are taken down (the click itself would leave the
// test's browser with a file to save).
async function capturesOffered(page, label) {
  await page.evaluate(() => {
    window.offered = [];
    HTMLAnchorElement.prototype.click = function () { window.offered.push(this.download); };
  });
  const offered = async (pattern, what) => {
    for (let i = 0; i < 20; ++i) {
      const names = await page.evaluate(() => window.offered);
      if (names.some((name) => pattern.test(name))) return;
      await sleep(100);
    }
    fail(`${label}: ${what} was not offered as a download (offered: ${await page.evaluate(() => window.offered)})`);
  };
  await press(page, 'F12');
  await offered(/^enginetour-\d{8}-\d{6}-1\.png$/, 'F12\'s screenshot');
  await press(page, 'F9');
  await sleep(500);
  await press(page, 'F9');
  await offered(/^enginetour-\d{8}-\d{6}-1\.gif$/, 'F9\'s recording');
  console.log(`${label}: F12's screenshot and F9's recording were offered as downloads`);
}

// The tour at the laptop size, by mouse: both arrows; the capture keys.
async function tourByMouse(page) {
  const label = 'tour at 1366 x 657';
  await page.setViewport(LAPTOP);
  await page.goto(`${url}enginetour.html`);
  const asked = await soundWaits(page, label, false);
  const first = await tourStarted(page, label);
  const pen = stylus(page, false);
  await turnPage(page, pen, 224, label);
  if (asked) await soundRuns(page, `${label}, after a click`);
  await turnPage(page, pen, 16, label);
  if (differIn(first, await canvasShot(page), TOUR_DOTS)) fail(`${label}: right then left did not come back to the first page`);
  console.log(`${label}: started with the frame rate shown; the arrows turned the page by mouse`);
  await capturesOffered(page, label);
}

// The tour upright on the phone, by touch: to the Letters page by the left
// arrow (past the Sound and Pictures pages), a rising stroke taught as Z, and
// after a reload the same stroke read as the taught Z on the Letters page the
// tour reopened on.
async function tourByTouch(page) {
  const label = 'tour at 390 x 844';
  await page.setViewport(UPRIGHT);
  await page.goto(`${url}enginetour.html`);
  const asked = await soundWaits(page, label, false);
  await tourStarted(page, label);
  const pen = stylus(page, true);
  await turnPage(page, pen, 16, label);  // Sound
  await turnPage(page, pen, 16, label);  // Pictures
  if (asked) await soundRuns(page, `${label}, after a tap`);
  // The browser lists the sample folder shipped with the page: a tap on its second row shows another picture.
  const listed = await canvasShot(page);
  await pen.tap(40, 177);
  if (!(await changesIn(page, listed, TOUR_PREVIEW, 8))) fail(`${label}: a tap on the Pictures list showed no other picture`);
  await save(page, 'tour-pictures');
  await turnPage(page, pen, 16, label);  // Letters
  const before = await strokeRead(page, pen, label);
  if (before === 'Z') fail(`${label}: the rising stroke was read as Z before any teaching`);
  await pen.tap(165, 155);  // the chooser: A -> Z
  await sleep(200);
  await pen.tap(194, 207);  // teach
  await sleep(1000);        // the save written back to the browser's storage
  await save(page, 'tour-letters');
  console.log(`${label}: the arrows turned the page by touch; a stroke read as ${before} was taught as Z`);
  await page.reload();
  await tourStarted(page, `${label}, reloaded`);
  const after = await strokeRead(page, pen, `${label}, reloaded`);
  if (after !== 'Z') fail(`${label}: after a reload the taught stroke was read as ${after}, not Z`);
  console.log(`${label}: after a reload the tour was on the Letters page and read the stroke as the taught Z`);

  // A touch the browser cancels ends the stroke as a lift does.
  const cdp = await page.createCDPSession();
  const line = recognisedLine(page);
  for (const [i, [x, y]] of PAD_RISE.entries()) {
    const [px, py] = await pagePoint(page, x, y);
    await cdp.send('Input.dispatchTouchEvent', { type: i ? 'touchMove' : 'touchStart', touchPoints: [{ x: px, y: py }] });
    await sleep(60);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchCancel', touchPoints: [] });
  await Promise.race([line, sleep(5000).then(() => fail(`${label}: a cancelled touch did not end the stroke`))]);
  console.log(`${label}: a cancelled touch ended the stroke`);
}

// A server of our own on a folder (tools/web/serve.js): its address, and a stop.
async function startServer(dir, port = 0) {
  const child = spawn(process.execPath, ['tools/web/serve.js', dir, String(port)], { stdio: ['ignore', 'pipe', 'pipe'] });
  let out = '', err = '';
  child.stdout.on('data', (d) => { out += d; });
  child.stderr.on('data', (d) => { err += d; });
  const exited = new Promise((resolve) => child.on('exit', (code) => resolve(code)));
  for (let i = 0; i < 50 && !/http:\/\/\S+/.test(out) && child.exitCode === null; ++i) await sleep(100);
  const address = (/http:\/\/\S+/.exec(out) || [])[0];
  return { url: address, exited, output: () => err, stop: () => child.kill() };
}

// The HTTP answer to a GET, with the given request headers.
function get(address, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(address, { headers }, (res) => {
      const parts = [];
      res.on('data', (d) => parts.push(d));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    }).on('error', reject);
  });
}

// The files of a zip (name -> Buffer), read from its central directory.
function unzip(zip) {
  let end = zip.length - 22;
  while (end >= 0 && zip.readUInt32LE(end) !== 0x06054b50) --end;
  if (end < 0) fail('the zip has no end record');
  const files = new Map();
  let at = zip.readUInt32LE(end + 16);
  for (let i = 0; i < zip.readUInt16LE(end + 10); ++i) {
    if (zip.readUInt32LE(at) !== 0x02014b50) fail('the zip\'s directory is broken');
    const method = zip.readUInt16LE(at + 10), packed = zip.readUInt32LE(at + 20);
    const nameLength = zip.readUInt16LE(at + 28), extra = zip.readUInt16LE(at + 30), note = zip.readUInt16LE(at + 32);
    const name = zip.toString('utf8', at + 46, at + 46 + nameLength);
    const local = zip.readUInt32LE(at + 42);
    const start = local + 30 + zip.readUInt16LE(local + 26) + zip.readUInt16LE(local + 28);
    const data = zip.subarray(start, start + packed);
    files.set(name, method === 8 ? zlib.inflateRawSync(data) : Buffer.from(data));
    at += 46 + nameLength + extra + note;
  }
  return files;
}

// The page's text, the screen and the full-screen button where the window
// has room: the button inside the window and off the screen.
async function buttonCheck(page, label) {
  const { target } = await screenTarget(page);
  const b = await target.evaluate(() => {
    const r = document.getElementById('fullscreen').getBoundingClientRect(), s = document.getElementById('screen').getBoundingClientRect();
    const hit = document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2);
    return { r: [r.x, r.y, r.width, r.height], s: [s.x, s.y, s.width, s.height], vw: innerWidth, vh: innerHeight,
             hit: hit && hit.id };
  });
  const [x, y, w, h] = b.r, [sx, sy, sw, sh] = b.s;
  if (w < 40 || h < 40 || x < 0 || y < 0 || x + w > b.vw || y + h > b.vh) fail(`${label}: the full-screen button is at ${b.r}`);
  if (x < sx + sw && x + w > sx && y < sy + sh && y + h > sy) fail(`${label}: the full-screen button covers the screen`);
  if (b.hit !== 'fullscreen') fail(`${label}: the full-screen button is under ${b.hit}`);
}

// The sizes the page is embedded or opened at: in a game host's frame of
// 960 x 600 (2 device pixels a screen pixel would not fit, 1 would fill
// 53 % of the height), a small window of 500 x 300 (smaller than the
// screen), a phone on its side with the address bar showing (740 x 304 at
// 3 device pixels a CSS pixel, 70 % at a whole scale). Each fills its
// limiting side, sharp, the whole screen with its close button and speaker
// shown, the full-screen button beside it; a click or tap passes the rules
// and makes a move; in the frame the button takes the page to the whole
// screen and back.
async function framedSizes(page) {
  const browser = page.browser();
  const cases = [
    ['in a frame of 960 x 600', { width: 1000, height: 680, deviceScaleFactor: 1 }, false, true],
    ['a window of 500 x 300', { width: 500, height: 300, deviceScaleFactor: 1 }, false, false],
    ['a phone on its side, 740 x 304 at 3', { width: 740, height: 304, deviceScaleFactor: 3, hasTouch: true, isMobile: true }, true, false],
  ];
  // A game host's page, of another origin (another port), with the game in its frame.
  fs.mkdirSync(path.join(work, 'host'), { recursive: true });
  fs.writeFileSync(path.join(work, 'host', 'host.html'), `<!doctype html><body style="margin:0;background:#444">
    <iframe src="${url}" width="960" height="600" style="position:absolute;left:20px;top:40px;border:0"
    allow="fullscreen"></iframe></body>`);
  const host = await startServer(path.join(work, 'host'));
  try {
    for (const [label, viewport, touch, framed] of cases)
      await framedSize(browser, label, viewport, touch, framed ? `${host.url}host.html` : null);
  } finally {
    host.stop();
  }
}

async function framedSize(browser, label, viewport, touch, host) {
  const context = await browser.createBrowserContext();
  const p = await context.newPage();
  const errors = [];
  p.on('pageerror', (e) => errors.push(e.message));
  try {
    await p.setViewport(viewport);
    if (host) {
      await p.goto(host);
      p.screenFrame = await (await p.waitForSelector('iframe')).contentFrame();
    } else {
      await p.goto(url);
    }
    await layoutCheck(p, label);
    await buttonCheck(p, label);
    await rulesShown(p);
    await playMove(p, stylus(p, touch));
    await save(p, label.replace(/[^a-z0-9]+/g, '-'));
    if (host) {
      const frame = p.screenFrame;
      await frame.click('#fullscreen');
      await frame.waitForFunction(() => document.fullscreenElement === document.documentElement, { timeout: 3000 })
        .catch(() => fail(`${label}: the full-screen button did not take the page to the whole screen`));
      await frame.click('#fullscreen').catch(() => {});
      await frame.waitForFunction(() => !document.fullscreenElement, { timeout: 3000 })
        .catch(() => fail(`${label}: the full-screen button did not bring the page back`));
      if (!(await frame.evaluate(() => document.activeElement && document.activeElement.id === 'screen')))
        fail(`${label}: the keys did not go back to the screen after the full-screen button`);
    }
    if (errors.length) fail(`${label}: ${errors.join('; ')}`);
    console.log(`${label}: a ${touch ? 'tap' : 'click'} passed the rules and made a move` +
                (host ? '; the full-screen button went to the whole screen and back' : ''));
  } finally {
    await context.close();
  }
}

// Which keydowns the page cancelled, read by a listener after every other
// (the window's) and kept across reloads: each key's code and defaultPrevented.
const KEYS_SEEN = () => {
  window.addEventListener('keydown', (e) => {
    const seen = JSON.parse(sessionStorage.getItem('keysSeen') || '[]');
    seen.push([e.code, e.defaultPrevented]);
    sessionStorage.setItem('keysSeen', JSON.stringify(seen));
  });
};
async function keysCancelled(page, keys) {
  await page.evaluate(() => sessionStorage.removeItem('keysSeen'));
  for (const key of keys) await pressKeys(page, key);
  await sleep(100);
  return new Map(await page.evaluate(() => JSON.parse(sessionStorage.getItem('keysSeen') || '[]')));
}

// A key with its modifiers, "Control+KeyR".
async function pressKeys(page, key) {
  const parts = key.split('+'), main = parts.pop();
  for (const m of parts) await page.keyboard.down(m);
  await page.keyboard.press(main);
  for (const m of parts.reverse()) await page.keyboard.up(m);
}

// The game started and past its rules by Return.
async function inPlay(page, label) {
  await page.waitForFunction(() => window.framesShown > 5, { timeout: 15000 }).catch(() => fail(`${label}: no frame shown`));
  await rulesShown(page);
  await tap(page, 'Enter');
  await sleep(300);
  await tap(page, 'Enter');
  await sleep(1500);
  if (rulesCheck(await canvasShot(page)).ok) fail(`${label}: Return did not start the game`);
}

// The browser's keys stay the browser's: during play zoom, find, Alt+Left
// letters, F5 and Ctrl+R are not cancelled (a number key, the game's, is);
// Tab takes the focus off the screen, after which no
// key is the game's; Shift+Tab brings it back; Escape ends the game, and then
// Tab reaches "Play again", whose Return starts a new game.
async function browserKeys(page) {
  const label = 'keys';
  await page.evaluateOnNewDocument(KEYS_SEEN);
  await page.setViewport({ width: 1366, height: 657, deviceScaleFactor: 1 });
  await page.goto(url);
  await inPlay(page, label);
  const free = ['Control+Equal', 'Control+Minus', 'Control+KeyF', 'Alt+ArrowLeft', 'KeyA', 'KeyQ'];
  let seen = await keysCancelled(page, [...free, 'Digit1']);
  for (const key of free) {
    const code = key.split('+').pop();
    if (!seen.has(code)) fail(`${label}: ${key} never reached the page`);
    if (seen.get(code)) fail(`${label}: ${key} was cancelled during play`);
  }
  if (!seen.get('Digit1')) fail(`${label}: the game's own key 1 was not taken`);
  // Headless Chromium may or may not reload on them; either way the page must not cancel them.
  for (const key of ['F5', 'Control+KeyR']) {
    await page.evaluate(() => sessionStorage.removeItem('keysSeen'));
    const reloaded = page.waitForNavigation({ timeout: 1000 }).then(() => true, () => false);
    await pressKeys(page, key);
    const again = await reloaded;
    seen = new Map(await page.evaluate(() => JSON.parse(sessionStorage.getItem('keysSeen') || '[]')));
    if (seen.get(key.split('+').pop()) !== false) fail(`${label}: ${key} was cancelled during play`);
    if (again) await inPlay(page, `${label}, after ${key}`);
  }
  // A key the game holds when Tab takes the focus away is released for it
  // (SDL's own record of the keys down), though its keyup goes elsewhere.
  const heldByGame = () => page.evaluate(() => Object.keys(SDL.keyboardMap).length);
  await page.keyboard.down('ArrowDown');
  await sleep(200);
  if (!(await heldByGame())) fail(`${label}: the game did not hear the cursor key held`);
  seen = await keysCancelled(page, ['Tab']);
  if (seen.get('Tab')) fail(`${label}: Tab was cancelled during play`);
  await sleep(200);
  if (await heldByGame()) fail(`${label}: the game still holds the cursor key after Tab took the focus away`);
  await page.keyboard.up('ArrowDown');
  const focused = () => page.evaluate(() => document.activeElement && (document.activeElement.id || document.activeElement.tagName));
  if (await focused() === 'screen') fail(`${label}: Tab left the focus on the screen`);
  seen = await keysCancelled(page, ['Digit2', 'KeyM']);
  if (seen.get('Digit2') || seen.get('KeyM')) fail(`${label}: a key was taken by the game while the screen had no focus`);
  await keysCancelled(page, ['Shift+Tab']);
  if (await focused() !== 'screen') fail(`${label}: Shift+Tab did not bring the focus back to the screen (${await focused()})`);
  await press(page, 'Escape');
  await page.waitForFunction(() => window.gameEnded, { timeout: 5000 }).catch(() => fail(`${label}: Escape did not end the game`));
  seen = await keysCancelled(page, ['Tab']);
  if (seen.get('Tab')) fail(`${label}: Tab was cancelled after the game ended`);
  if (await focused() !== 'again') fail(`${label}: Tab after Escape reached ${await focused()}, not "Play again"`);
  seen = await keysCancelled(page, ['Digit1', 'ArrowDown', 'KeyM']);
  for (const [code, prevented] of seen) if (prevented) fail(`${label}: ${code} was cancelled after the game ended`);
  await Promise.all([page.waitForNavigation(), page.keyboard.press('Enter')]);
  await page.waitForFunction(() => window.framesShown > 5 && !window.gameEnded, { timeout: 15000 })
    .catch(() => fail(`${label}: Return on "Play again" did not start a new game`));
  console.log(`${label}: Ctrl+=, Ctrl+-, Ctrl+F, Alt+Left and letters went to the browser during play, the number ` +
              'keys to the game; F5 and Ctrl+R were not cancelled; Tab left the screen, Shift+Tab came back; after Escape ' +
              'Tab reached "Play again" and Return on it started a new game');
}

// The first load on a slow connection (Slow 3G): the loading bar shows
// before any of the program has arrived and moves on as it comes, through
// many values, near full before the first frame.
async function slowLoad(page) {
  const label = 'Slow 3G';
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  await page.emulateNetworkConditions(PredefinedNetworkConditions['Slow 3G']);
  const t0 = Date.now();
  const going = page.goto(url, { waitUntil: 'domcontentloaded', timeout: 60000 });
  const samples = [];
  for (let i = 0; i < 300; ++i) {
    const s = await quietEval(page, `(() => {
      const bar = document.getElementById('progress'), box = document.getElementById('loading');
      if (!bar || !box) return null;
      const r = bar.getBoundingClientRect(), fill = getComputedStyle(bar, '::after').transform;
      const shown = getComputedStyle(box).display !== 'none' && r.width > 100 && r.bottom <= innerHeight;
      return { shown, done: window.loadingDone || 0, fill: fill === 'none' ? 0 : Number(fill.split(/[(,]/)[1]),
               frames: window.framesShown || 0, failed: window.pageFailed || '' };
    })()`).catch(() => null);
    if (s) samples.push({ t: Date.now() - t0, ...s });
    if (s && (s.frames > 0 || s.failed)) break;
    await sleep(200);
  }
  await going.catch(() => {});
  await page.emulateNetworkConditions(null);
  const first = samples.find((s) => s.shown), last = samples[samples.length - 1];
  if (!first) fail(`${label}: the loading bar was never shown`);
  if (last.failed || !last.frames) fail(`${label}: no frame after ${last.t / 1000} s (${last.failed})`);
  const loading = samples.filter((s) => !s.frames && s.shown);
  if (first.done > 0.05) fail(`${label}: the bar first showed at ${(100 * first.done).toFixed(0)} %, not from the start`);
  const values = [...new Set(loading.map((s) => s.fill.toFixed(3)))].map(Number);
  for (let i = 1; i < loading.length; ++i)
    if (loading[i].done < loading[i - 1].done) fail(`${label}: the bar went back from ${loading[i - 1].done} to ${loading[i].done}`);
  if (values.length < 8) fail(`${label}: the bar took only ${values.length} places while loading: ${values.join(', ')}`);
  const end = loading[loading.length - 1];
  if (end.done < 0.9) fail(`${label}: the bar stood at ${(100 * end.done).toFixed(0)} % before the first frame`);
  console.log(`${label}: the bar showed at ${(first.t / 1000).toFixed(1)} s, moved through ${values.length} places, ` +
              `stood at ${(100 * end.done).toFixed(0)} % at ${(end.t / 1000).toFixed(1)} s; the first frame at ${(last.t / 1000).toFixed(1)} s`);
}

// What keeps the game from starting is said in the page, never as the end of
// a game: the .wasm blocked or answering 404, the tour's .data missing, a
// browser without WebAssembly, the page opened as a file.
async function failedLoads(page) {
  const browser = page.browser();
  const blocked = (name, how) => async (p) => {
    await p.setRequestInterception(true);
    p.on('request', (r) => {
      if (!new URL(r.url()).pathname.endsWith(name)) { r.continue(); return; }
      if (how === 404) r.respond({ status: 404, contentType: 'text/plain', body: 'not found' });
      else r.abort('blockedbyclient');
    });
  };
  const cases = [
    ['the .wasm blocked', url, blocked('virusflood.wasm'), /virusflood\.wasm could not be downloaded/],
    ['the .wasm answering 404', url, blocked('virusflood.wasm', 404), /virusflood\.wasm is missing on the server \(404/],
    ["the tour's .data answering 404", `${url}enginetour.html`, blocked('enginetour.data', 404), /enginetour\.data is missing/],
    ['no WebAssembly', url, (p) => p.evaluateOnNewDocument(() => { delete window.WebAssembly; }), /cannot run WebAssembly/],
    ['opened as a file', `file://${site}/index.html`, null, /open it through a web server: make web-serve/],
  ];
  for (const [label, address, setup, said] of cases) {
    const context = await browser.createBrowserContext();
    const p = await context.newPage();
    const errors = [];
    p.on('pageerror', (e) => errors.push(e.message));
    try {
      await p.setViewport({ width: 800, height: 600, deviceScaleFactor: 1 });
      if (setup) await setup(p);
      await p.goto(address);
      await p.waitForFunction(() => window.pageFailed || window.gameEnded || window.framesShown > 0, { timeout: 15000 })
        .catch(() => fail(`${label}: the page said nothing`));
      await sleep(300);
      const s = await p.evaluate(() => {
        const seen = (id) => { const e = document.getElementById(id); return !!e && e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden'; };
        return { message: seen('message') ? document.getElementById('message-text').textContent : '', thanks: seen('thanks'),
                 ended: window.gameEnded, frames: window.framesShown, screen: seen('screen'), retry: seen('retry') };
      });
      if (s.thanks || s.ended) fail(`${label}: the page shows the end of a game`);
      if (!said.test(s.message)) fail(`${label}: the page says "${s.message}"`);
      if (s.screen || !s.retry) fail(`${label}: ${JSON.stringify(s)}`);
      if (errors.length) fail(`${label}: ${errors.join('; ')}`);
      console.log(`${label}: "${s.message}"`);
    } finally {
      await context.close();
    }
  }
}

// The site served from a folder of our own, built by tools/web/site.js from
// the browser build's files: after a first visit both pages play without a
// network; a new build deployed there (one page changed) is a new version,
// which the next visit with a network takes, and the visit after it offline
// plays the new build, the old one's copy gone.
async function offline(page) {
  const label = 'offline';
  const deploy = path.join(work, 'deploy');
  fs.mkdirSync(deploy, { recursive: true });
  for (const name of fs.readdirSync(path.dirname(site)))
    if (/\.(html|js|wasm|data|css|png|webmanifest)$/.test(name)) fs.copyFileSync(path.join(path.dirname(site), name), path.join(deploy, name));
  const build = () => execFileSync(process.execPath, ['tools/web/site.js', deploy]);
  build();
  const server = await startServer(path.join(deploy, 'site'));
  if (!server.url) fail(`${label}: the server did not start: ${server.output()}`);
  const visit = async (name, what) => {
    await page.goto(`${server.url}${name}`);
    await page.waitForFunction(() => window.framesShown > 5, { timeout: 15000 }).catch(() => fail(`${label}: ${what}: no frame shown`));
  };
  const cachesNow = () => page.evaluate(() => caches.keys());
  try {
    await page.setViewport(LAPTOP);
    await visit('', 'the first visit');
    const first = await page.evaluate(() => window.BUILD.version);
    await page.waitForFunction(() => navigator.serviceWorker.controller, { timeout: 20000 })
      .catch(() => fail(`${label}: no service worker took the page`));
    await page.setOfflineMode(true);
    await visit('', 'the game offline');
    await rulesShown(page);
    await playMove(page, stylus(page, false));
    await visit('enginetour.html', 'the tour offline');
    await page.setOfflineMode(false);
    console.log(`${label}: after a first visit the game played and the tour started without a network`);

    const index = path.join(deploy, 'index.html');
    fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<head>', '<head>\n<meta name="deployed" content="second">'));
    build();
    await visit('', 'the visit after a new build');
    const second = JSON.parse(/const BUILD = (.*);/.exec(fs.readFileSync(path.join(deploy, 'site/sw.js'), 'utf8'))[1]).version;
    if (second === first) fail(`${label}: a changed page kept the version ${first}`);
    await page.waitForFunction(async (v) => { const k = await caches.keys(); return k.length === 1 && k[0].endsWith(v); },
                               { timeout: 20000 }, second)
      .catch(async () => fail(`${label}: the new build's copy did not replace the old (${await cachesNow()})`));
    await page.setOfflineMode(true);
    await visit('', 'the new build offline');
    const marked = await page.evaluate(() => !!document.querySelector('meta[name=deployed]'));
    if (!marked) fail(`${label}: offline the page was the old build's`);
    await page.setOfflineMode(false);
    console.log(`${label}: a new build (version ${first} to ${second}) was taken on the next visit and played offline`);
  } finally {
    server.stop();
  }
}

// The zip made for a game host, unpacked and served as a host would: the
// game's page, its link to the engine tour and to the notices, both
// programs starting, nothing asked for that the zip does not hold (no 404),
// and nothing in the zip that no page, the manifest or the service worker
// asks for; the server's ETags answer a repeated request with 304; a second
// server on its port says the port is in use.
async function zipped(page) {
  const label = 'zip';
  const files = unzip(fs.readFileSync(path.join(path.dirname(site), 'virusflood-web.zip')));
  if (!files.has('index.html')) fail(`${label}: no index.html at the zip's root: ${[...files.keys()]}`);
  const dir = path.join(work, 'unzipped');
  fs.mkdirSync(dir, { recursive: true });
  for (const [name, data] of files) {
    if (name.includes('/')) fail(`${label}: the zip holds a folder: ${name}`);
    fs.writeFileSync(path.join(dir, name), data);
  }
  const server = await startServer(dir);
  if (!server.url) fail(`${label}: the server did not start: ${server.output()}`);
  const asked = new Set(), missing = [];
  page.on('request', (r) => { if (r.url().startsWith(server.url)) asked.add(decodeURIComponent(new URL(r.url()).pathname.slice(1)) || 'index.html'); });
  page.on('response', (r) => { if (r.status() >= 400) missing.push(`${r.status()} ${r.url()}`); });
  try {
    await page.setViewport(LAPTOP);
    await page.goto(server.url);
    await page.waitForFunction(() => window.framesShown > 5, { timeout: 15000 }).catch(() => fail(`${label}: the game did not start`));
    // Named for assistive technology, with a line for a browser without scripts.
    const named = await page.evaluate(() => {
      const c = document.getElementById('screen');
      return { role: c.getAttribute('role'), name: c.getAttribute('aria-label'),
               noscript: (document.querySelector('noscript') || {}).textContent || '' };
    });
    if (!named.role || !named.name || !/JavaScript/.test(named.noscript)) fail(`${label}: ${JSON.stringify(named)}`);
    const worker = await page.evaluate(async () => (await navigator.serviceWorker.ready).active.scriptURL);
    asked.add(new URL(worker).pathname.slice(1));
    // The manifest the page links to and its icons, which the browser reads when it installs the page.
    const manifest = await page.$eval('link[rel=manifest]', (l) => l.getAttribute('href'));
    asked.add(manifest);
    for (const icon of JSON.parse(files.get(manifest)).icons) asked.add(icon.src);
    await Promise.all([page.waitForNavigation(), page.click('a[href="notices.html"]')]);
    const parts = await page.$$eval('h2', (h) => h.map((e) => e.textContent));
    for (const part of ['Virus Flood', 'SDL 1.2', 'zlib', 'libpng', 'giflib'])
      if (!parts.some((p) => p.includes(part))) fail(`${label}: the notices page has no part for ${part}: ${parts.join('; ')}`);
    await Promise.all([page.waitForNavigation(), page.click('a[href="index.html"]')]);
    await Promise.all([page.waitForNavigation(), page.click('a[href="enginetour.html"]')]);
    await page.waitForFunction(() => window.framesShown > 5, { timeout: 15000 }).catch(() => fail(`${label}: the tour did not start`));
    if (missing.length) fail(`${label}: asked for and missing: ${missing.join(', ')}`);
    const unused = [...files.keys()].filter((name) => !asked.has(name));
    if (unused.length) fail(`${label}: the zip holds what nothing asks for: ${unused.join(', ')}`);

    const index = `${server.url}index.html`;
    const plain = await get(index);
    if (plain.status !== 200 || !plain.headers.etag || plain.headers['cache-control'] !== 'no-cache')
      fail(`${label}: index.html came with ${JSON.stringify(plain.headers)}`);
    const again = await get(index, { 'If-None-Match': plain.headers.etag });
    if (again.status !== 304 || again.body.length) fail(`${label}: a request with the ETag was answered ${again.status}`);
    // The test's own server serves the site folder as make web-serve does: none of the build's files.
    for (const name of ['CMakeCache.txt', 'compile_commands.json', 'build.log']) {
      const status = (await get(`${url}${name}`)).status;
      if (status !== 404) fail(`${label}: the site served ${name} (${status})`);
    }
    const port = new URL(server.url).port;
    const second = await startServer(dir, port);
    const status = await Promise.race([second.exited, sleep(5000).then(() => 'running')]);
    if (status !== 1 || !/in use/.test(second.output()) || /\n\s+at /.test(second.output()))
      fail(`${label}: a second server on port ${port}: ${status}, "${second.output().trim()}"`);
    console.log(`${label}: ${files.size} files, each asked for by the pages, the manifest or the service worker, ` +
                `none missing; a repeated request answered 304; a busy port said: ${second.output().trim()}`);
  } finally {
    server.stop();
  }
}

const SCENARIOS = [
  ['desktop', desktopGame],
  ['phone upright', sizedGame('phone upright 390 x 844', UPRIGHT, true, SIDEWAYS, true, true)],
  ['phone on its side', sizedGame('phone on its side 844 x 390', SIDEWAYS, true, null)],
  ['laptop', sizedGame('laptop 1366 x 657', LAPTOP, false, null)],
  ['tour by mouse', tourByMouse],
  ['tour by touch', tourByTouch],
  ['framed sizes', framedSizes],
  ['keys', browserKeys],
  ['Slow 3G', slowLoad],
  ['failed loads', failedLoads],
  ['offline', offline],
  ['zip', zipped],
];

(async () => {
  // A desktop browser's own rule for sound, whatever the headless default: a page's sound
  // starts only after a gesture on it (puppeteer's headless Chromium is muted besides).
  const browser = await launch(work, '1400,1000', ['--autoplay-policy=document-user-activation-required']);
  let status = 0;
  // SCENARIOS="keys,zip" runs only those.
  const only = process.env.SCENARIOS ? process.env.SCENARIOS.split(',') : null;
  for (const [name, scenario] of SCENARIOS) {
    if (only && !only.includes(name)) continue;
    const context = await browser.createBrowserContext();
    const problems = [];
    const page = watch(await context.newPage(), problems, true);
    try {
      await scenario(page);
      if (problems.length) fail(`on the page: ${problems.join('; ')}`);
      console.log(`PASS: ${name}`);
    } catch (e) {
      console.log(`FAIL: ${name}: ${e.message}`);
      status = 1;
    } finally {
      await context.close();
    }
  }
  await browser.close();
  console.log(status ? 'FAIL' : 'PASS');
  process.exit(status);
})();
