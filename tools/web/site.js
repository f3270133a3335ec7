// site.js: from the browser build's folder, the site to deploy and its zip:
// <build dir>/site/ holds only what the pages load (both pages with the
// shared style written into them, the programs' .js, .wasm and .data, the
// page's script, the manifest and icons, the notices page made from
// docs/licences/ and the service worker sw.js), and
// <build dir>/virusflood-web.zip the same files with index.html at its root,
// ready to upload to a game host. The build's version is a hash of the
// site's contents: each page is given it with every file's size (self.BUILD,
// for the progress bar and the offline copy), sw.js the same.
// Usage: node tools/web/site.js <build dir>
'use strict';
const fs = require('fs');
const path = require('path');
const crypto = require('crypto');
const zlib = require('zlib');

const source = path.resolve(__dirname, '..', '..');
const build = path.resolve(process.argv[2] || 'build-web');
const site = path.join(build, 'site');
const zipName = path.join(build, 'virusflood-web.zip');

// What the pages load from the build folder, as they are.
const COPIED = ['virusflood.js', 'virusflood.wasm', 'enginetour.js', 'enginetour.wasm', 'enginetour.data', 'page.js',
                'virusflood.webmanifest', 'icon.png', 'icon-192.png', 'icon-512.png'];
const PAGES = ['index.html', 'enginetour.html'];
// The notices page: the licence of every part the page is built from.
const NOTICES = [
  ['Virus Flood, its engine, pictures and sounds', 'LICENSE'],
  ["The compiler's runtime and its SDL 1.2 in JavaScript, the C and C++ libraries", 'docs/licences/emscripten.txt'],
  ['zlib', 'docs/licences/zlib.txt'],
  ['libpng', 'docs/licences/libpng.txt'],
  ['giflib', 'docs/licences/giflib.txt'],
];
const STYLE_LINK = '<link rel="stylesheet" href="page.css">';
const SCRIPT_TAG = '<script src="page.js"></script>';
const BUILD_MARK = "/* BUILD */ { version: 'unbuilt', files: {} }";

function fail(message) {
  console.error(`site.js: ${message}`);
  process.exit(1);
}

const escapeHtml = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

// The page with the shared style written in: nothing but the page itself
// stands between its first byte and the loading bar.
function pageWithStyle(name, style) {
  const html = fs.readFileSync(path.join(build, name), 'utf8');
  if (!html.includes(STYLE_LINK)) fail(`${name} does not link page.css`);
  return html.replace(STYLE_LINK, `<style>\n${style}</style>`);
}

function noticesPage() {
  const parts = NOTICES.map(([title, file], i) => {
    const text = fs.readFileSync(path.join(source, file), 'utf8');
    return `<h2 id="part-${i + 1}">${escapeHtml(title)}</h2>\n<pre>${escapeHtml(text.trimEnd())}</pre>`;
  });
  const list = NOTICES.map(([title], i) => `<li><a href="#part-${i + 1}">${escapeHtml(title)}</a></li>`).join('\n');
  return `<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Licences: Virus Flood in the browser</title>
<link rel="icon" type="image/png" href="icon.png">
<style>
body { margin: 0 auto; max-width: 50rem; padding: 16px; background: #1b1b24; color: #e8e8f0;
       font: 15px/1.45 system-ui, sans-serif; }
h1 { color: #ffd23f; font-size: 22px; }
h2 { font-size: 18px; margin-top: 2em; }
a { color: #8fd0ff; }
pre { white-space: pre-wrap; font-size: 13px; background: #25252f; padding: 12px; border-radius: 6px; }
</style>
</head>
<body>
<h1>Licences</h1>
<p>The game and the engine tour in this browser are built from these parts; each part's licence and notices follow.
<a href="index.html">Back to the game</a>.</p>
<ul>
${list}
</ul>
${parts.join('\n')}
</body>
</html>
`;
}

// CRC-32 of the zip format.
const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(data) {
  let c = 0xffffffff;
  for (const byte of data) c = CRC_TABLE[(c ^ byte) & 255] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// A zip of the files (name -> Buffer), deflated, every entry dated
// 1980-01-01 so the same site makes the same zip.
function zipOf(files) {
  const locals = [], centrals = [];
  let offset = 0;
  for (const [name, data] of files) {
    const packed = zlib.deflateRawSync(data, { level: 9 });
    const nameBytes = Buffer.from(name, 'utf8');
    const crc = crc32(data);
    const local = Buffer.alloc(30);
    local.writeUInt32LE(0x04034b50, 0);
    local.writeUInt16LE(20, 4);            // version needed
    local.writeUInt16LE(0x0800, 6);        // names in UTF-8
    local.writeUInt16LE(8, 8);             // deflate
    local.writeUInt16LE(0, 10);            // time
    local.writeUInt16LE(0x21, 12);         // date: 1980-01-01
    local.writeUInt32LE(crc, 14);
    local.writeUInt32LE(packed.length, 18);
    local.writeUInt32LE(data.length, 22);
    local.writeUInt16LE(nameBytes.length, 26);
    locals.push(local, nameBytes, packed);
    const central = Buffer.alloc(46);
    central.writeUInt32LE(0x02014b50, 0);
    central.writeUInt16LE(0x031e, 4);      // made by: Unix, 3.0
    central.writeUInt16LE(20, 6);
    central.writeUInt16LE(0x0800, 8);
    central.writeUInt16LE(8, 10);
    central.writeUInt16LE(0, 12);
    central.writeUInt16LE(0x21, 14);
    central.writeUInt32LE(crc, 16);
    central.writeUInt32LE(packed.length, 20);
    central.writeUInt32LE(data.length, 24);
    central.writeUInt16LE(nameBytes.length, 28);
    central.writeUInt32LE((0o100644 << 16) >>> 0, 38);  // a plain file, rw-r--r--
    central.writeUInt32LE(offset, 42);
    centrals.push(central, nameBytes);
    offset += local.length + nameBytes.length + packed.length;
  }
  const directory = Buffer.concat(centrals);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(files.length, 8);
  end.writeUInt16LE(files.length, 10);
  end.writeUInt32LE(directory.length, 12);
  end.writeUInt32LE(offset, 16);
  return Buffer.concat([...locals, directory, end]);
}

function main() {
  for (const name of [...COPIED, ...PAGES, 'page.css'])
    if (!fs.existsSync(path.join(build, name))) fail(`${path.join(build, name)} is missing: build the page first`);
  const style = fs.readFileSync(path.join(build, 'page.css'), 'utf8');
  const files = new Map();
  for (const name of PAGES) files.set(name, Buffer.from(pageWithStyle(name, style)));
  for (const name of COPIED) files.set(name, fs.readFileSync(path.join(build, name)));
  files.set('notices.html', Buffer.from(noticesPage()));

  // The version: every file's name and contents, in the order of their names.
  const hash = crypto.createHash('sha256');
  for (const name of [...files.keys()].sort()) hash.update(`${name}\0${files.get(name).length}\0`).update(files.get(name));
  const version = hash.digest('hex').slice(0, 16);
  // The record before page.js in each page, sized with the record in it (the
  // pages' sizes are what the progress bar never counts).
  const sizes = {};
  for (const name of [...files.keys()].sort()) sizes[name] = files.get(name).length;
  const record = JSON.stringify({ version, files: sizes });
  for (const name of PAGES) {
    const html = files.get(name).toString('utf8');
    if (!html.includes(SCRIPT_TAG)) fail(`${name} does not load page.js`);
    files.set(name, Buffer.from(html.replace(SCRIPT_TAG, `<script>self.BUILD = ${record};</script>\n${SCRIPT_TAG}`)));
  }
  const worker = fs.readFileSync(path.join(source, 'platform/web/sw.js'), 'utf8');
  if (!worker.includes(BUILD_MARK)) fail('platform/web/sw.js has no place for the build record');
  files.set('sw.js', Buffer.from(worker.replace(BUILD_MARK, record)));

  fs.rmSync(site, { recursive: true, force: true });
  fs.mkdirSync(site, { recursive: true });
  const names = [...files.keys()].sort((a, b) => (a === 'index.html' ? -1 : b === 'index.html' ? 1 : a.localeCompare(b)));
  for (const name of names) fs.writeFileSync(path.join(site, name), files.get(name));
  fs.writeFileSync(zipName, zipOf(names.map((name) => [name, files.get(name)])));
  let total = 0;
  for (const data of files.values()) total += data.length;
  console.log(`${path.relative(process.cwd(), site)}/: ${files.size} files, ${(total / 1e6).toFixed(2)} MB, ` +
              `version ${version}; ${path.relative(process.cwd(), zipName)}: ` +
              `${(fs.statSync(zipName).size / 1e6).toFixed(2)} MB`);
}

main();
