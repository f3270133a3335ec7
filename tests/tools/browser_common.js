// browser_common.js: what the browser tests share, on puppeteer-core and
// Debian's Chromium ($CHROMIUM, default /usr/bin/chromium).
//   launch(work, size, extra)     headless Chromium with its profile in
//                                 <work>/profile, a window of size ("W,H")
//                                 and the extra switches
//   watch(page, problems, requests)
//                                 collect the page's errors and console errors
//                                 and warnings into problems (and, with
//                                 requests, failed requests and answers of
//                                 400 and above); returns the page
//   pngPixels(png)                a screenshot's pixels: { width, bpp, px }
//   differIn(a, b, rect)          whether two 240 x 320 RGB buffers differ in
//                                 a rectangle [x0, y0, x1, y1)
//   steady(look, differ, rect)    waits until rect stays the same between two
//                                 looks a quarter second apart; the last look
//   changesIn(look, differ, before, rect, quarters)
//                                 whether rect changes from before within so
//                                 many quarter seconds
//   framesSay(frames, args)       game_frames' last line and whether it said yes
//   lastLine(out)                 a program's last line of output
//   sleep(ms), fail(message), W, H, COUNTER
'use strict';
const puppeteer = require('puppeteer-core');
const zlib = require('zlib');
const { execFileSync } = require('child_process');

const W = 240, H = 320;                // the screen, in screen pixels
const COUNTER = [204, 233, 227, 249];  // x0 y0 x1 y1 of the moves counter's two digits
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
function fail(message) { throw new Error(message); }

function launch(work, size, extra = []) {
  const args = ['--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--no-first-run', `--user-data-dir=${work}/profile`, `--window-size=${size}`, ...extra];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args });
}

function watch(page, problems, requests) {
  page.on('pageerror', (e) => problems.push(`error: ${e.message}`));
  page.on('console', (m) => {
    if (['error', 'warn', 'warning', 'assert'].includes(m.type())) problems.push(`${m.type()}: ${m.text()}`);
  });
  if (requests) {
    page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()}`));
    page.on('response', (r) => { if (r.status() >= 400) problems.push(`${r.status()}: ${r.url()}`); });
  }
  return page;
}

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

function differIn(a, b, [x0, y0, x1, y1]) {
  for (let y = y0; y < y1; ++y)
    for (let x = x0; x < x1; ++x)
      for (let c = 0; c < 3; ++c)
        if (a[(y * W + x) * 3 + c] !== b[(y * W + x) * 3 + c]) return true;
  return false;
}

async function steady(look, differ, rect) {
  for (let i = 0; i < 40; ++i) {
    const a = await look();
    await sleep(250);
    const b = await look();
    if (!differ(a, b, rect)) return b;
  }
  fail('the counter never settles');
}

async function changesIn(look, differ, before, rect, quarters) {
  for (let i = 0; i < quarters; ++i) {
    await sleep(250);
    if (differ(before, await look(), rect)) return true;
  }
  return false;
}

// The verdict follows the engine's start-up line.
const lastLine = (out) => String(out).trim().split('\n').pop();

function framesSay(frames, args) {
  try {
    return { ok: true, text: lastLine(execFileSync(frames, args)) };
  } catch (e) {
    return { ok: false, text: lastLine(e.stdout || e.message) };
  }
}

module.exports = { W, H, COUNTER, sleep, fail, launch, watch, pngPixels, differIn, steady, changesIn, lastLine, framesSay };
