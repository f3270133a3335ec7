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
//    canvas is shown whole at a whole number of device pixels per screen
//    pixel, filling at least 75 % of the limiting side; taps (clicks) pass the
//    rules and make a move; the upright phone is then turned on its side and
//    the canvas is placed again; the close button reaches the thanks state;
//    on the upright phone two colour buttons tapped 150 ms apart, the second
//    while the first move plays, count two moves (the counter read);
//  - the engine tour's page, at the laptop size by mouse and upright on the
//    phone by touch: it starts and shows the frame-rate digits, its arrows
//    turn the page, the Pictures page browses the sample pictures shipped
//    with the page, a letter taught on the Letters page (and the page
//    itself) is still there after a reload, and a cancelled touch ends a
//    stroke as a lift does.
// Usage: node browser_test.js <url> <work dir> <game_frames> [screenshot.png]
// With a screenshot name, the desktop game is saved there and every other
// scenario beside it (name-<scenario>.png).
'use strict';
const puppeteer = require('puppeteer-core');
const fs = require('fs');
const zlib = require('zlib');
const { execFileSync } = require('child_process');

const [url, work, frames, screenshot] = process.argv.slice(2);
const W = 240, H = 320;                // the screen, in screen pixels
const COUNTER = [204, 233, 227, 249];  // x0 y0 x1 y1 of the moves counter's two digits
const buttonX = (b) => 21 + 33 * b;   // colour button b's centre; y 276 (even b) or 296 (odd b) in play
const TOUR_DOTS = [80, 300, 160, 314];  // the tour's page dots
const TOUR_FPS = [0, 0, 14, 7];         // the frame-rate digits in the top-left corner
const TOUR_PREVIEW = [130, 166, 234, 290];  // the picture shown on the Pictures page
const PAD_RISE = [[30, 150], [50, 130], [70, 110], [90, 90], [110, 70], [130, 50]];  // a stroke on the Letters pad
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
function fail(message) { throw new Error(message); }

// A screenshot's PNG (8-bit RGB or RGBA, not interlaced, as Chromium writes
// it) decoded here rather than on the page, whose main thread also feeds the
// sound: its pixels and how many bytes each takes.
function pngPixels(png) {
  if (png.readUInt32BE(12) !== 0x49484452) fail('the screenshot is not a PNG');
  const width = png.readUInt32BE(16), height = png.readUInt32BE(20), depth = png[24], type = png[25];
  if (depth !== 8 || (type !== 2 && type !== 6) || png[28] !== 0) fail(`a PNG of depth ${depth}, type ${type}`);
  const bpp = type === 6 ? 4 : 3, stride = width * bpp;
  const parts = [];
  for (let at = 8; at + 12 <= png.length;) {
    const size = png.readUInt32BE(at), kind = png.toString('latin1', at + 4, at + 8);
    if (kind === 'IDAT') parts.push(png.subarray(at + 8, at + 8 + size));
    at += 12 + size;
  }
  const raw = zlib.inflateSync(Buffer.concat(parts));
  if (raw.length < height * (stride + 1)) fail('the screenshot PNG is cut short');
  const px = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], row = y * stride, src = y * (stride + 1) + 1;
    for (let i = 0; i < stride; ++i) {
      const a = i >= bpp ? px[row + i - bpp] : 0, b = y ? px[row - stride + i] : 0;
      const c = i >= bpp && y ? px[row - stride + i - bpp] : 0;
      let p = a;
      if (filter === 0) p = 0;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      px[row + i] = (raw[src + i] + p) & 255;
    }
  }
  return { width, bpp, px };
}

// The canvas as shown, from a screenshot of the window in device pixels:
// one sample at the centre of every screen pixel, and how many of the
// screen pixels are not one solid block of device pixels.
async function canvasShot(page) {
  const [left, top, width] = await page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect(), k = devicePixelRatio;
    return [Math.round(r.x * k), Math.round(r.y * k), Math.round(r.width * k)];
  });
  const { width: across, bpp, px } = pngPixels(Buffer.from(await page.screenshot()));
  const scale = width / W;
  const rgb = Buffer.alloc(W * H * 3);
  let blurred = 0;
  for (let y = 0; y < H; ++y)
    for (let x = 0; x < W; ++x) {
      const at = (dx, dy) => ((top + Math.floor(y * scale + dy)) * across + left + Math.floor(x * scale + dx)) * bpp;
      const mid = at(scale / 2, scale / 2);
      px.copy(rgb, (y * W + x) * 3, mid, mid + 3);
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

function writePpm(shot, file) {
  fs.writeFileSync(file, Buffer.concat([Buffer.from(`P6\n${shot.w} ${shot.h}\n255\n`),
                                        Buffer.from(shot.rgb, 'base64')]));
}

// The comparison's verdict, after the engine's start-up line.
const lastLine = (out) => String(out).trim().split('\n').pop();

// Whether the shot matches the reference rules screen, with the comparison's line.
function rulesCheck(shot) {
  writePpm(shot, `${work}/shot.ppm`);
  try {
    return { ok: true, text: lastLine(execFileSync(frames, ['check-rules-file', `${work}/shot.ppm`])) };
  } catch (e) {
    return { ok: false, text: lastLine(e.stdout || e.message) };
  }
}

// Whether two shots differ inside a rectangle of screen pixels.
function differIn(a, b, [x0, y0, x1, y1]) {
  const pa = Buffer.from(a.rgb, 'base64'), pb = Buffer.from(b.rgb, 'base64');
  for (let y = y0; y < y1; ++y)
    for (let x = x0; x < x1; ++x)
      for (let c = 0; c < 3; ++c)
        if (pa[(y * W + x) * 3 + c] !== pb[(y * W + x) * 3 + c]) return true;
  return false;
}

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
  const box = await (await page.$('#screen')).boundingBox();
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
async function settle(page) {
  for (let i = 0; i < 40; ++i) {
    const a = await canvasShot(page);
    await sleep(250);
    const b = await canvasShot(page);
    if (!differIn(a, b, COUNTER)) return b;
  }
  fail('the counter never settles');
}

async function changesIn(page, before, rect, quarters) {
  for (let i = 0; i < quarters; ++i) {
    await sleep(250);
    if (differIn(before, await canvasShot(page), rect)) return true;
  }
  return false;
}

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

// The canvas shown whole, uncovered, nothing to scroll, at a whole number of
// device pixels per screen pixel, every screen pixel a solid block, filling
// at least minFill of the side that limits it, and no larger whole number
// fits. Returns the scale.
async function layoutCheck(page, label, minFill = 0.75) {
  await page.waitForFunction(() => window.framesShown > 5, { timeout: 15000 })
    .catch(() => fail(`${label}: no frame shown`));
  const m = await page.evaluate(() => {
    const canvas = document.getElementById('screen'), r = canvas.getBoundingClientRect();
    const points = [[0.02, 0.02], [0.98, 0.02], [0.02, 0.98], [0.98, 0.98], [0.5, 0.5]];
    return { x: r.x, y: r.y, w: r.width, h: r.height, vw: innerWidth, vh: innerHeight, ratio: devicePixelRatio,
             scrollW: document.documentElement.scrollWidth, scrollH: document.documentElement.scrollHeight,
             covered: points.filter(([fx, fy]) => document.elementFromPoint(r.x + fx * r.width, r.y + fy * r.height) !== canvas).length };
  });
  const where = `${label}: canvas ${m.w} x ${m.h} at ${m.x}, ${m.y} in ${m.vw} x ${m.vh} at ${m.ratio}x`;
  const scale = (m.w * m.ratio) / 240;
  if (Math.abs(scale - Math.round(scale)) > 0.02 || Math.abs((m.h * m.ratio) / 320 - scale) > 0.02)
    fail(`${where}: ${scale.toFixed(3)} device pixels a screen pixel, not a whole number`);
  if (m.x < 0 || m.y < 0 || m.x + m.w > m.vw + 0.01 || m.y + m.h > m.vh + 0.01) fail(`${where}: not shown whole`);
  if (m.scrollW > m.vw || m.scrollH > m.vh) fail(`${where}: the page scrolls (${m.scrollW} x ${m.scrollH})`);
  if (m.covered) fail(`${where}: covered at ${m.covered} of 5 points`);
  const next = Math.round(scale) + 1;
  if (next * 240 <= Math.floor(m.vw * m.ratio) && next * 320 <= Math.floor(m.vh * m.ratio))
    fail(`${where}: ${next} device pixels a screen pixel would fit too`);
  const widthLimits = m.vw / 240 < m.vh / 320;
  const fill = widthLimits ? m.w / m.vw : m.h / m.vh;
  if (fill < minFill) fail(`${where}: fills ${(100 * fill).toFixed(0)} % of the ${widthLimits ? 'width' : 'height'}`);
  const shot = await canvasShot(page);
  if (shot.blurred) fail(`${where}: ${shot.blurred} screen pixels are not solid blocks of device pixels`);
  console.log(`${label}: the canvas is shown whole at ${Math.round(scale)} device pixels a screen pixel, ` +
              `${(100 * fill).toFixed(0)} % of the ${widthLimits ? 'width' : 'height'}`);
  return Math.round(scale);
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
  const scale = await layoutCheck(page, 'desktop 800 x 900', 0);
  if (scale !== 2) fail(`an 800 x 900 window shows the canvas at ${scale}x, not 2x`);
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

// The tour at the laptop size, by mouse: both arrows.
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

const SCENARIOS = [
  ['desktop', desktopGame],
  ['phone upright', sizedGame('phone upright 390 x 844', UPRIGHT, true, SIDEWAYS, true, true)],
  ['phone on its side', sizedGame('phone on its side 844 x 390', SIDEWAYS, true, null)],
  ['laptop', sizedGame('laptop 1366 x 657', LAPTOP, false, null)],
  ['tour by mouse', tourByMouse],
  ['tour by touch', tourByTouch],
];

(async () => {
  const args = ['--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--no-first-run', `--user-data-dir=${work}/profile`, '--window-size=1400,1000',
                // A desktop browser's own rule for sound, whatever the headless default: a page's sound
                // starts only after a gesture on it (puppeteer's headless Chromium is muted besides).
                '--autoplay-policy=document-user-activation-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                           headless: true, args });
  let status = 0;
  for (const [name, scenario] of SCENARIOS) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const problems = [];
    page.on('pageerror', (e) => problems.push(`error: ${e.message}`));
    page.on('console', (m) => {
      if (['error', 'warn', 'warning', 'assert'].includes(m.type())) problems.push(`${m.type()}: ${m.text()}`);
    });
    page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()}`));
    page.on('response', (r) => { if (r.status() >= 400) problems.push(`${r.status()}: ${r.url()}`); });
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
