// browser_pad_test.js: the browser build's game played with a gamepad in
// headless Chromium, through puppeteer-core, on the page served on
// 127.0.0.1. The page's navigator.getGamepads() is replaced before the page
// loads by one that reports a pad of the standard layout (its d-pad on
// buttons 12 to 15), whose buttons and stick the test presses as a thumb
// would, each press held a tenth of a second and more. The pad is plugged in
// once the game runs; its first button shows the rules whole and then
// leaves them; the first press right
// on its d-pad draws the selection cursor beside the first colour button and
// makes no move; right and the first button then make a move (the moves
// counter changes); the stick pushed left brings the cursor back to the
// first button. No console error or warning on the page.
// Usage: node browser_pad_test.js <url> <work dir> [screenshot.png]
'use strict';
const { W, H, COUNTER, sleep, fail, launch, watch, pngPixels, differIn, steady, changesIn } =
  require('./browser_common');

const [url, work, screenshot] = process.argv.slice(2);
const CORNER = [40, 251, 47, 258];      // the cursor's top right corner beside the first button, where no button reaches
const DPAD_RIGHT = 15, DPAD_LEFT = 14;  // the standard layout's d-pad buttons

// A pad of the standard layout for the first of four slots, in place of the
// browser's own list, which holds only empty slots until window.testPad
// plugs it in; testPad presses its buttons and moves its axes, each change a
// new timestamp as a real pad's.
function fakePad() {
  let plugged = false;
  const pad = { id: 'test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard', timestamp: 1,
                axes: [0, 0, 0, 0], buttons: [] };
  for (let b = 0; b < 17; ++b) pad.buttons.push({ pressed: false, touched: false, value: 0 });
  window.testPad = {
    plug() { plugged = true; },
    button(b, down) {
      pad.buttons[b] = { pressed: down, touched: down, value: down ? 1 : 0 };
      pad.timestamp += 1;
    },
    axis(a, value) {
      pad.axes[a] = value;
      pad.timestamp += 1;
    },
  };
  Object.defineProperty(Navigator.prototype, 'getGamepads', { configurable: true, value: () => [plugged ? pad : null, null, null, null] });
}

// The canvas as shown: one sample at the centre of every screen pixel.
async function canvasShot(page) {
  const [left, top, width] = await page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect(), k = devicePixelRatio;
    return [Math.round(r.x * k), Math.round(r.y * k), Math.round(r.width * k)];
  });
  const { width: across, bpp, px } = pngPixels(Buffer.from(await page.screenshot()));
  const scale = width / W, rgb = Buffer.alloc(W * H * 3);
  for (let y = 0; y < H; ++y)
    for (let x = 0; x < W; ++x) {
      const at = ((top + Math.floor((y + 0.5) * scale)) * across + left + Math.floor((x + 0.5) * scale)) * bpp;
      px.copy(rgb, (y * W + x) * 3, at, at + 3);
    }
  return rgb;
}

// Waits until the counter stays the same between two shots; returns the last.
const settle = (page) => steady(() => canvasShot(page), differIn, COUNTER);
const shotChangesIn = (page, before, rect, quarters) => changesIn(() => canvasShot(page), differIn, before, rect, quarters);

// A pad button held as a thumb holds it, then let go.
async function padPress(page, b) {
  await page.evaluate((n) => window.testPad.button(n, true), b);
  await sleep(150);
  await page.evaluate((n) => window.testPad.button(n, false), b);
  await sleep(150);
}

async function padGame(page) {
  await page.setViewport({ width: 800, height: 900, deviceScaleFactor: 1 });
  await page.evaluateOnNewDocument(fakePad);
  await page.goto(url);
  await page.waitForFunction(() => window.framesShown > 5, { timeout: 15000 }).catch(() => fail('no frame shown'));
  // Plugged in once the game runs: the engine looks for pads once a second.
  await page.evaluate(() => window.testPad.plug());
  await sleep(1500);
  // The first press shows the rules whole, the second leaves them; the board fades in.
  await padPress(page, 0);
  await sleep(300);
  await padPress(page, 0);
  await sleep(1500);
  const hidden = await settle(page);
  await padPress(page, DPAD_RIGHT);
  const shown = await canvasShot(page);
  if (!differIn(hidden, shown, CORNER)) fail('the first press right on the d-pad drew no cursor');
  if (differIn(hidden, shown, COUNTER)) fail('the first press right on the d-pad made a move');
  console.log('the pad left the rules; the first press right on its d-pad drew the cursor');
  let moved = 0;
  for (let i = 1; i <= 2 && !moved; ++i) {
    const before = await settle(page);
    await padPress(page, DPAD_RIGHT);
    await padPress(page, 0);
    if (await shotChangesIn(page, before, COUNTER, 16)) moved = i;
  }
  if (!moved) fail('the d-pad and the first button made no move');
  console.log(`the d-pad and the first button made a move (try ${moved})`);
  // The cursor is on button `moved` now: the stick pushed left as often brings it back to the first.
  const away = await settle(page);
  for (let i = 0; i < moved; ++i) {
    await page.evaluate(() => window.testPad.axis(0, -1));
    await sleep(150);
    await page.evaluate(() => window.testPad.axis(0, 0));
    await sleep(150);
  }
  const back = await canvasShot(page);
  if (!differIn(away, back, CORNER)) fail('the stick pushed left did not bring the cursor back to the first button');
  console.log('the stick pushed left brought the cursor back to the first button');
  if (screenshot) await page.screenshot({ path: screenshot });
}

(async () => {
  const browser = await launch(work, '1400,1000');
  const problems = [];
  const page = watch(await (await browser.createBrowserContext()).newPage(), problems, false);
  let status = 0;
  try {
    await padGame(page);
    if (problems.length) fail(`on the page: ${problems.join('; ')}`);
    console.log('PASS');
  } catch (e) {
    console.log(`FAIL: ${e.message}`);
    status = 1;
  }
  await browser.close();
  process.exit(status);
})();
