// serve.js: serves a folder as a static site on 127.0.0.1 and prints its
// address. Port 0 (or none given for tests) takes any free port. Text, code
// and the program's files go out gzip-compressed to a browser that accepts
// it (a precompressed name.gz beside the file is sent as it is, otherwise
// the file is compressed once and kept while it stays unchanged).
// Usage: node tools/web/serve.js <dir> [port]
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const root = path.resolve(process.argv[2] || '.');
const port = Number(process.argv[3] || 0);
const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.css': 'text/css', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
                '.data': 'application/octet-stream' };
// Pictures are compressed already; everything else is worth compressing.
const PACKED = new Set(['.png', '.gif', '.jpg']);
const compressed = new Map();  // file -> { mtimeMs, size, gzip }

function gzipOf(file, stat, data, done) {
  const kept = compressed.get(file);
  if (kept && kept.mtimeMs === stat.mtimeMs && kept.size === stat.size) { done(kept.gzip); return; }
  fs.readFile(`${file}.gz`, (err, pre) => {
    const finish = (gzip) => {
      compressed.set(file, { mtimeMs: stat.mtimeMs, size: stat.size, gzip });
      done(gzip);
    };
    if (!err) { finish(pre); return; }
    zlib.gzip(data, { level: 9 }, (zerr, gzip) => (zerr ? done(null) : finish(gzip)));
  });
}

const server = http.createServer((req, res) => {
  let name;
  try {
    name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  } catch {
    res.writeHead(400); res.end(); return;
  }
  const file = path.join(root, name.endsWith('/') ? name + 'index.html' : name);
  // Nothing outside the folder, whatever the request's dots.
  if (!file.startsWith(root + path.sep)) { res.writeHead(403); res.end(); return; }
  fs.stat(file, (serr, stat) => {
    if (serr || !stat.isFile()) { res.writeHead(404); res.end('not found'); return; }
    fs.readFile(file, (err, data) => {
      if (err) { res.writeHead(404); res.end('not found'); return; }
      const ext = path.extname(file);
      const headers = { 'Content-Type': TYPES[ext] || 'application/octet-stream', 'Cache-Control': 'no-cache',
                        'Vary': 'Accept-Encoding' };
      const accepts = /\bgzip\b/.test(req.headers['accept-encoding'] || '');
      if (!accepts || PACKED.has(ext)) {
        res.writeHead(200, headers);
        res.end(data);
        return;
      }
      gzipOf(file, stat, data, (gzip) => {
        if (gzip) {
          headers['Content-Encoding'] = 'gzip';
          res.writeHead(200, headers);
          res.end(gzip);
        } else {
          res.writeHead(200, headers);
          res.end(data);
        }
      });
    });
  });
});
server.listen(port, '127.0.0.1', () => {
  console.log(`http://127.0.0.1:${server.address().port}/`);
});
