// browser_keep_test.js: the game's page in headless Chromium, served on
// 127.0.0.1, remembers the board: two moves by number keys, then a reload,
// then the tab closed and the page opened in a new tab of the same browser
// profile; each time the canvas shows the same board (game_frames same-board,
// the pupils aside) and the same moves left (game_frames counter), and not
// the rules screen. Any console error or warning on the page is a failure.
// Usage: node browser_keep_test.js <url> <work dir> <game_frames>
'use strict';
const fs = require('fs');
const { W, H, COUNTER, sleep, fail, launch, watch, differIn, steady, framesSay } = require('./browser_common');

const [url, work, frames] = process.argv.slice(2);

// The screen as the program last drew it: the canvas's own 240 x 320 pixels, as RGB.
async function screen(page) {
  const rgba = Buffer.from(await page.evaluate(() => {
    const c = document.getElementById('screen');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let s = '';
    for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
    return btoa(s);
  }), 'base64');
  if (rgba.length !== W * H * 4) fail(`the canvas holds ${rgba.length / 4} pixels, not ${W} x ${H}`);
  const rgb = Buffer.alloc(W * H * 3);
  for (let i = 0; i < W * H; ++i) rgba.copy(rgb, i * 3, i * 4, i * 4 + 3);
  return rgb;
}

function ppm(rgb, name) {
  const file = `${work}/${name}.ppm`;
  fs.writeFileSync(file, Buffer.concat([Buffer.from(`P6\n${W} ${H}\n255\n`), rgb]));
  return file;
}

// game_frames' verdict on the files: its last line, and whether it said yes.
const frames_say = (args) => framesSay(frames, args);

// The screen once the counter stays the same between two looks a quarter second apart.
const settle = (page) => steady(() => screen(page), differIn, COUNTER);

function movesShown(rgb) {
  const said = frames_say(['counter', ppm(rgb, 'counter')]);
  if (!said.ok) fail(`the moves counter cannot be read: ${said.text}`);
  return Number(said.text);
}

async function started(page) {
  await page.waitForFunction(() => window.framesShown > 5, { timeout: 15000 })
    .catch(() => fail('the game showed no frames'));
}

async function rulesShown(page) {
  let said = { ok: false, text: 'no frame' };
  for (let i = 0; i < 60 && !said.ok; ++i) {
    said = frames_say(['check-rules-file', ppm(await screen(page), 'rules')]);
    if (!said.ok) await sleep(250);
  }
  if (!said.ok) fail(`the rules screen does not match the headless frame: ${said.text}`);
}

// Two moves by number keys (a key of the current colour makes none, so the next is tried).
async function twoMoves(page) {
  let made = 0;
  for (const key of ['Digit1', 'Digit2', 'Digit3', 'Digit4', 'Digit5', 'Digit6', 'Digit7']) {
    const before = await settle(page);
    await page.keyboard.press(key);
    for (let i = 0; i < 16; ++i) {
      await sleep(250);
      if (differIn(before, await screen(page), COUNTER)) { ++made; break; }
    }
    if (made === 2) return;
  }
  fail('number keys did not make two moves');
}

// The page just opened shows the kept board and moves left, past the rules.
async function resumed(page, kept, left, label) {
  await started(page);
  await sleep(1500);  // the board fades in
  const now = await settle(page);
  const shown = movesShown(now);
  if (frames_say(['check-rules-file', ppm(now, 'now')]).ok) fail(`${label}: the rules screen came back`);
  if (shown !== left) fail(`${label}: ${left} moves were left, the page shows ${shown}`);
  const same = frames_say(['same-board', kept, ppm(now, 'now')]);
  if (!same.ok) fail(`${label}: not the same board: ${same.text}`);
  console.log(`${label}: the same board (${same.text}) and ${shown} moves left`);
}

(async () => {
  const browser = await launch(work, '900,1000');
  const context = await browser.createBrowserContext();
  const problems = [];
  let status = 0;
  try {
    let page = watch(await context.newPage(), problems, true);
    await page.setViewport({ width: 800, height: 900, deviceScaleFactor: 1 });
    await page.goto(url);
    await started(page);
    await rulesShown(page);
    const box = await (await page.$('#screen')).boundingBox();
    await page.mouse.click(box.x + box.width / 2, box.y + box.height * 200 / H);
    await sleep(1000);
    await twoMoves(page);
    const kept = ppm(await settle(page), 'kept');
    const left = movesShown(fs.readFileSync(kept).subarray(-W * H * 3));
    // The save reaches the browser's storage a moment after the program wrote it.
    await sleep(1000);

    await page.reload();
    await resumed(page, kept, left, 'after a reload');

    await page.close();
    page = watch(await context.newPage(), problems, true);
    await page.setViewport({ width: 800, height: 900, deviceScaleFactor: 1 });
    await page.goto(url);
    await resumed(page, kept, left, 'the tab closed, the page opened again');
    if (problems.length) fail(`on the page: ${problems.join('; ')}`);
    console.log('PASS');
  } catch (e) {
    console.log(`FAIL: ${e.message}${problems.length ? ` (on the page: ${problems.join("; ")})` : ""}`);
    status = 1;
  }
  await browser.close();
  process.exit(status);
})();
