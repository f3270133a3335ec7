// browser_test.js: the browser build in headless Chromium, driven through
// puppeteer-core with real pointer actions on the page served on 127.0.0.1.
// It checks that the rules screen matches the headless reference frame, that
// a click leaves the rules, that a colour button makes a move, that frames
// are paced (counted by the page over 5 seconds), and that the close button
// reaches the "thanks for playing" state, whose button starts a new game,
// in which quick taps of Return pass the rules, number keys make moves and
// right Shift ends the game.
// Usage: node browser_test.js <url> <work dir> <game_frames> [screenshot.png]
'use strict';
const puppeteer = require('puppeteer-core');
const fs = require('fs');
const { execFileSync } = require('child_process');

const [url, work, frames, screenshot] = process.argv.slice(2);
const COUNTER = [204, 233, 227, 249];  // x0 y0 x1 y1 of the moves counter's two digits
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
function fail(message) { throw new Error(message); }

// The canvas as shown, decoded from a screenshot of its element.
async function canvasShot(page) {
  const png = await (await page.$('#screen')).screenshot({ encoding: 'base64' });
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const ctx = c.getContext('2d');
    ctx.drawImage(img, 0, 0);
    const rgba = ctx.getImageData(0, 0, c.width, c.height).data;
    let text = '';
    for (let i = 0; i < rgba.length; i += 4) text += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
    return { w: c.width, h: c.height, rgb: btoa(text) };
  }, png);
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
  const scale = a.w / 240, pa = Buffer.from(a.rgb, 'base64'), pb = Buffer.from(b.rgb, 'base64');
  for (let y = y0 * scale; y < y1 * scale; ++y)
    for (let x = x0 * scale; x < x1 * scale; ++x)
      for (let c = 0; c < 3; ++c)
        if (pa[(y * a.w + x) * 3 + c] !== pb[(y * a.w + x) * 3 + c]) return true;
  return false;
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

// A click at a screen pixel, whichever size the page shows the canvas at.
async function click(page, x, y) {
  const box = await (await page.$('#screen')).boundingBox();
  const scale = box.width / 240;
  await page.mouse.click(box.x + (x + 0.5) * scale, box.y + (y + 0.5) * scale);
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

async function counterChanges(page, before, quarters) {
  for (let i = 0; i < quarters; ++i) {
    await sleep(250);
    if (differIn(before, await canvasShot(page), COUNTER)) return true;
  }
  return false;
}

async function run(page) {
  await page.goto(url);
  const scale = await page.evaluate(() => document.getElementById('screen').getBoundingClientRect().width / 240);
  if (scale !== 2) fail(`an 800 x 900 window shows the canvas at ${scale}x, not 2x`);

  // The rules type out at two glyphs a frame (about four seconds).
  let check = { ok: false, text: 'no frame' };
  for (let i = 0; i < 60 && !check.ok; ++i) {
    check = rulesCheck(await canvasShot(page));
    if (!check.ok) await sleep(250);
  }
  if (!check.ok) fail(`the rules screen does not match the headless frame: ${check.text}`);
  console.log(`rules screen matches the headless frame: ${check.text}`);

  await click(page, 120, 200);
  await sleep(1000);
  let before = await settle(page);
  if (rulesCheck(before).ok) fail('the click did not leave the rules screen');

  // A colour button makes a move; if the first was the current colour, the second is not.
  await click(page, 120, 296);
  if (!(await counterChanges(page, before, 16))) {
    await click(page, 153, 276);
    if (!(await counterChanges(page, before, 40))) fail('no move was made');
  }
  console.log('a colour button made a move');
  if (screenshot) {
    await settle(page);
    const box = await (await page.$('#screen')).boundingBox();
    await page.screenshot({ path: screenshot, clip: { x: box.x - 40, y: 0, width: box.width + 80,
                                                       height: box.y + box.height + 20 } });
  }

  // Pacing: the page counts the frames shown.
  const [f0, t0] = await page.evaluate(() => [window.framesShown, performance.now()]);
  await sleep(5000);
  const [f1, t1] = await page.evaluate(() => [window.framesShown, performance.now()]);
  const shown = f1 - f0, rate = shown / ((t1 - t0) / 1000);
  console.log(`pacing: ${shown} frames in ${((t1 - t0) / 1000).toFixed(2)} s, ${rate.toFixed(1)} frames per second`);
  if (shown < 150 || shown > 250) fail(`${shown} frames in 5 seconds, not 150 to 250`);

  // The close button ends the game: the page thanks the player and offers a new game.
  await click(page, 232, 8);
  await page.waitForFunction(() => window.gameEnded, { timeout: 5000 }).catch(() => fail('the game did not end'));
  const ended = await page.evaluate(() => ({
    status: window.exitStatus,
    thanks: getComputedStyle(document.getElementById('thanks')).display !== 'none' &&
            document.getElementById('thanks').textContent.includes('Thanks for playing'),
  }));
  if (ended.status !== 0 || !ended.thanks) fail(`after the close button: ${JSON.stringify(ended)}`);
  console.log('the close button reached the thanks-for-playing state');
  await page.click('#again');
  await page.waitForFunction(() => !window.gameEnded && window.framesShown > 10, { timeout: 10000 })
    .catch(() => fail('"Play again" did not start a new game'));
  console.log('"Play again" started a new game');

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
      if (await counterChanges(page, before, 16)) { moved = true; break; }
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

(async () => {
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--window-size=800,900'],
  });
  let status = 0;
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 800, height: 900, deviceScaleFactor: 1 });
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await run(page);
    if (errors.length) fail(`errors on the page: ${errors.join('; ')}`);
    console.log('PASS');
  } catch (e) {
    console.log(`FAIL: ${e.message}`);
    status = 1;
  } finally {
    await browser.close();
  }
  process.exit(status);
})();
