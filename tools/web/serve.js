// serve.js: serves a folder as a static site on 127.0.0.1 and prints its
// address. Port 0 (or none given for tests) takes any free port; a port in
// use is said in one line, with what to do. Every file goes out with an
// ETag (a hash of its contents) and "Cache-Control: no-cache": a browser
// keeps what it has downloaded and asks again with If-None-Match, answered
// 304 while the file is unchanged. Text, code and the program's files go
// out gzip-compressed to a browser that accepts it (a precompressed
// name.gz beside the file is sent as it is, otherwise the file is compressed
// once and kept while it stays unchanged).
// Usage: node tools/web/serve.js <dir> [port]
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const crypto = require('crypto');

const root = path.resolve(process.argv[2] || '.');
const port = Number(process.argv[3] || 0);
const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.css': 'text/css', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
                '.data': 'application/octet-stream', '.txt': 'text/plain; charset=utf-8', '.json': 'application/json' };
// Pictures are compressed already; everything else is worth compressing.
const PACKED = new Set(['.png', '.gif', '.jpg']);
const kept = new Map();  // file -> { mtimeMs, size, etag, gzip }

// What is known of a file while it stays unchanged: its ETag, its gzip when made.
function keptOf(file, stat, data) {
  const known = kept.get(file);
  if (known && known.mtimeMs === stat.mtimeMs && known.size === stat.size) return known;
  const fresh = { mtimeMs: stat.mtimeMs, size: stat.size, gzip: null,
                  etag: `"${crypto.createHash('sha256').update(data).digest('base64url').slice(0, 22)}"` };
  kept.set(file, fresh);
  return fresh;
}

function gzipOf(file, known, data, done) {
  if (known.gzip) { done(known.gzip); return; }
  fs.readFile(`${file}.gz`, (err, pre) => {
    const finish = (gzip) => {
      known.gzip = gzip;
      done(gzip);
    };
    if (!err) { finish(pre); return; }
    zlib.gzip(data, { level: 9 }, (zerr, gzip) => (zerr ? done(null) : finish(gzip)));
  });
}

// Whether an If-None-Match header names the ETag (or is "*").
function matches(header, etag) {
  if (!header) return false;
  return header.split(',').some((tag) => {
    const t = tag.trim().replace(/^W\//, '');
    return t === '*' || t === etag;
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
      const known = keptOf(file, stat, data);
      // The compressed and the plain file are two versions with two ETags.
      const zipped = /\bgzip\b/.test(req.headers['accept-encoding'] || '') && !PACKED.has(ext);
      const etag = zipped ? known.etag.replace(/"$/, '-gz"') : known.etag;
      const headers = { 'Content-Type': TYPES[ext] || 'application/octet-stream', 'Cache-Control': 'no-cache',
                        'ETag': etag, 'Vary': 'Accept-Encoding' };
      if (matches(req.headers['if-none-match'], etag)) {
        res.writeHead(304, headers);
        res.end();
        return;
      }
      if (!zipped) {
        res.writeHead(200, headers);
        res.end(data);
        return;
      }
      gzipOf(file, known, data, (gzip) => {
        if (gzip) headers['Content-Encoding'] = 'gzip';
        res.writeHead(200, headers);
        res.end(gzip || data);
      });
    });
  });
});
server.on('error', (err) => {
  if (err.code === 'EADDRINUSE') {
    console.error(`Port ${port} on 127.0.0.1 is in use (another server, or this one started twice): stop that one ` +
                  `or choose another port, e.g. make web-serve WEB_PORT=${port + 1}`);
  } else if (err.code === 'EACCES') {
    console.error(`Port ${port} on 127.0.0.1 is not open to this user: choose one above 1023, e.g. make web-serve WEB_PORT=8040`);
  } else {
    console.error(`The server could not start: ${err.message}`);
  }
  process.exit(1);
});
server.listen(port, '127.0.0.1', () => {
  console.log(`http://127.0.0.1:${server.address().port}/`);
});
