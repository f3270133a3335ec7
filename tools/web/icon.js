// icon.js: a PNG (8 bits a channel, grey, RGB or RGBA, not interlaced)
// enlarged a whole number of times, every pixel a square block, for the
// page's home-screen icons.
// Usage: node tools/web/icon.js <in.png> <out.png> <times>
'use strict';
const fs = require('fs');
const zlib = require('zlib');

const [input, output, timesText] = process.argv.slice(2);
const times = Number(timesText);
if (!input || !output || !(times >= 1 && Number.isInteger(times))) {
  console.error('usage: node icon.js <in.png> <out.png> <times>');
  process.exit(2);
}

const CHANNELS = { 0: 1, 2: 3, 6: 4 };  // by colour type
const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function fail(message) {
  console.error(`icon.js: ${input}: ${message}`);
  process.exit(1);
}

// The header and the joined image data of a PNG file.
function readPng(file) {
  const data = fs.readFileSync(file);
  if (data.length < 33 || data.readUInt32BE(0) !== 0x89504e47) fail('not a PNG file');
  let at = 8, header = null;
  const parts = [];
  while (at + 8 <= data.length) {
    const length = data.readUInt32BE(at), type = data.toString('latin1', at + 4, at + 8);
    const body = data.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') header = { width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8],
                                    colour: body[9], interlace: body[12] };
    if (type === 'IDAT') parts.push(body);
    if (type === 'IEND') break;
    at += 12 + length;
  }
  if (!header || header.depth !== 8 || !(header.colour in CHANNELS) || header.interlace !== 0)
    fail('not an 8-bit grey, RGB or RGBA picture without interlacing');
  return { ...header, raw: zlib.inflateSync(Buffer.concat(parts)) };
}

// The rows without their filters, one buffer of width * channels bytes each.
function unfilter(png) {
  const bpp = CHANNELS[png.colour], stride = png.width * bpp, rows = [];
  let prior = Buffer.alloc(stride);
  for (let y = 0; y < png.height; ++y) {
    const filter = png.raw[y * (stride + 1)];
    const line = Buffer.from(png.raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= bpp ? line[i - bpp] : 0, b = prior[i], c = i >= bpp ? prior[i - bpp] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      if (predictor === undefined) fail(`unknown row filter ${filter}`);
      line[i] = (line[i] + predictor) & 0xff;
    }
    rows.push(line);
    prior = line;
  }
  return rows;
}

function chunk(type, body) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(body.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
  return Buffer.concat([head, body, crc]);
}

const png = readPng(input);
const bpp = CHANNELS[png.colour], rows = unfilter(png);
const width = png.width * times, height = png.height * times;
const out = Buffer.alloc(height * (width * bpp + 1));
for (let y = 0; y < height; ++y) {
  const src = rows[Math.floor(y / times)], at = y * (width * bpp + 1);
  for (let x = 0; x < width; ++x) src.copy(out, at + 1 + x * bpp, Math.floor(x / times) * bpp, Math.floor(x / times) * bpp + bpp);
}
const header = Buffer.alloc(13);
header.writeUInt32BE(width, 0);
header.writeUInt32BE(height, 4);
header[8] = 8;
header[9] = png.colour;
fs.writeFileSync(output, Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
                                        chunk('IHDR', header), chunk('IDAT', zlib.deflateSync(out, { level: 9 })),
                                        chunk('IEND', Buffer.alloc(0))]));
