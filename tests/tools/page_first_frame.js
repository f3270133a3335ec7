// page_first_frame.js: a game's page in headless Chromium (puppeteer-core on
// Debian's Chromium), opened at the address given: it must show its first
// frames on the canvas within 20 s, with the title given (as served), its manifest and
// icon loaded, and no console error or warning, no failed request. Each
// check names a screen pixel and the colours it may show, as RRGGBB within
// the rounding of RGB565. The checks after the word "reload" are made once
// the page was loaded again in the same browser (its storage kept), a second
// after the first checks passed, so that what the program saved was written.
// Usage: node page_first_frame.js <url> <title> <work dir> [x,y=RRGGBB|RRGGBB...]... [reload [x,y=...]...]
'use strict';
const { sleep, launch, watch } = require('./browser_common');

const [url, title, work, ...all] = process.argv.slice(2);
const reloaded = all.includes('reload') ? all.slice(all.indexOf('reload') + 1) : null;
const checks = reloaded ? all.slice(0, all.indexOf('reload')) : all;

// The canvas's pixels at the checked points, once frames are shown.
async function firstFrames(page) {
  for (let i = 0; i < 200; ++i) {
    if (await page.evaluate(() => window.framesShown > 1)) break;
    await sleep(100);
  }
  const shown = await page.evaluate(() => window.framesShown);
  if (!(shown > 1)) throw new Error(`no frame shown within 20 s (framesShown ${shown})`);
  return shown;
}

// The checks passed, tried up to tries times 0.1 s apart; else the first that failed.
async function pixelsShown(page, list, tries) {
  for (let i = 1; ; ++i) {
    let wrong = null;
    for (const check of list) {
      const [point, colours] = check.split('=');
      const [x, y] = point.split(',').map(Number);
      const rgb = await page.evaluate((px, py) => Array.from(
        document.getElementById('screen').getContext('2d').getImageData(px, py, 1, 1).data.slice(0, 3)), x, y);
      if (!colours.split('|').some((hex) => colourClose(rgb, hex))) {
        wrong = `the screen at ${x},${y} shows ${rgb.join(' ')}, not ${colours}`;
        break;
      }
    }
    if (!wrong) return;
    if (i >= tries) throw new Error(wrong);
    await sleep(100);
  }
}

function colourClose(rgb, hex) {
  const want = [0, 8, 16].map((s) => (parseInt(hex, 16) >> (16 - s)) & 255);
  return rgb.every((v, i) => Math.abs(v - want[i]) <= 8);
}

(async () => {
  const browser = await launch(work, '800,900');
  const problems = [];
  const loaded = new Set();
  let status = 0;
  try {
    const page = watch(await browser.newPage(), problems, true);
    page.on('response', (r) => { if (r.status() < 400) loaded.add(r.url().replace(/.*\//, '')); });
    await page.goto(url, { waitUntil: 'load' });
    const shown = await firstFrames(page);
    // The page's own title as served (the program's caption, once it sets one, takes the tab's).
    const pageTitle = await page.evaluate(async () => new DOMParser().parseFromString(
      await (await fetch(location.href)).text(), 'text/html').title);
    if (pageTitle !== title) throw new Error(`the page's title is "${pageTitle}", not "${title}"`);
    const heading = await page.evaluate(() => document.querySelector('#info h1').textContent);
    if (heading !== title) throw new Error(`the page's heading is "${heading}", not "${title}"`);
    const manifest = await page.evaluate(async () => {
      const link = document.querySelector('link[rel=manifest]');
      const r = await fetch(link.href);
      return r.ok ? (await r.json()).name : null;
    });
    if (manifest !== title) throw new Error(`the manifest names "${manifest}", not "${title}"`);
    const icon = await page.evaluate(async () => (await fetch(document.querySelector('link[rel=icon]').href)).ok);
    if (!icon) throw new Error('the page\'s icon did not load');
    await pixelsShown(page, checks, 1);
    if (reloaded) {
      await sleep(1000);
      await page.reload({ waitUntil: 'load' });
      await firstFrames(page);
      await pixelsShown(page, reloaded, 50);
      console.log('page: shown again after a reload');
    }
    if (problems.length) throw new Error(`on the page: ${problems.join('; ')}`);
    console.log(`page: ${shown} frames shown, titled "${title}"; loaded ${[...loaded].sort().join(' ')}`);
  } catch (e) {
    console.log(`FAIL: ${url}: ${e.message}`);
    status = 1;
  }
  await browser.close();
  process.exit(status);
})();
