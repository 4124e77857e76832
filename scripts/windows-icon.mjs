// Writes a copy of an .ico whose images are all PNG-compressed, in the same order: the Windows
// executable's icon group (the source keeps its first image uncompressed for the window icon).
//   node scripts/windows-icon.mjs icons/icon.ico OUT.ico
import { readFileSync, writeFileSync } from 'node:fs';
import { deflateSync } from 'node:zlib';

const [input, output] = process.argv.slice(2);
const ico = readFileSync(input);
const PNG_SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = CRC_TABLE[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'ascii');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

// A 32-bit BMP icon image (BITMAPINFOHEADER, BGRA rows bottom-up, then the AND mask) as an RGBA PNG.
function pngFromBmp(image, width, height) {
  if (image.readUInt32LE(0) !== 40 || image.readUInt16LE(14) !== 32) {
    throw new Error(`${input}: an image is neither PNG nor an uncompressed 32-bit bitmap`);
  }
  const rows = [];
  for (let y = 0; y < height; y++) {
    const source = 40 + (height - 1 - y) * width * 4;
    const row = Buffer.alloc(1 + width * 4); // filter type 0
    for (let x = 0; x < width; x++) {
      const at = source + x * 4;
      row[1 + x * 4] = image[at + 2];
      row[2 + x * 4] = image[at + 1];
      row[3 + x * 4] = image[at];
      row[4 + x * 4] = image[at + 3];
    }
    rows.push(row);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 6, 0, 0, 0], 8); // 8 bits, RGBA, deflate, no filter choice, no interlace
  return Buffer.concat([
    PNG_SIGNATURE,
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(Buffer.concat(rows), { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

if (ico.readUInt16LE(0) !== 0 || ico.readUInt16LE(2) !== 1)
  throw new Error(`${input} is not an .ico file`);
const count = ico.readUInt16LE(4);
const images = [];
for (let i = 0; i < count; i++) {
  const entry = ico.subarray(6 + 16 * i, 22 + 16 * i);
  const width = entry[0] || 256;
  const height = entry[1] || 256;
  const image = ico.subarray(
    entry.readUInt32LE(12),
    entry.readUInt32LE(12) + entry.readUInt32LE(8),
  );
  const png = image.subarray(0, 8).equals(PNG_SIGNATURE) ? image : pngFromBmp(image, width, height);
  images.push({ entry, png });
}

const directory = Buffer.alloc(6 + 16 * count);
directory.writeUInt16LE(1, 2);
directory.writeUInt16LE(count, 4);
let offset = directory.length;
images.forEach(({ entry, png }, i) => {
  const out = directory.subarray(6 + 16 * i, 22 + 16 * i);
  entry.copy(out, 0, 0, 8); // size, colours, planes, bit count
  out.writeUInt32LE(png.length, 8);
  out.writeUInt32LE(offset, 12);
  offset += png.length;
});
writeFileSync(output, Buffer.concat([directory, ...images.map(({ png }) => png)]));
