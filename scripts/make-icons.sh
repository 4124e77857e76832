#!/usr/bin/env bash
# Draws the application icon (an amber prompt on a black terminal screen) and writes every icon file
# in icons/. The results are committed; the build never runs this.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/node-path.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

amber='#ffc857'
screen='#0d0c08'
# One drawing at 1024 x 1024: a rounded screen with an amber frame, a ">" prompt, a block cursor and
# two short lines of "text" branching below it.
convert -size 1024x1024 xc:none \
  -fill "$screen" -stroke "$amber" -strokewidth 44 -draw 'roundrectangle 60,100 964,924 150,150' \
  -fill none -stroke "$amber" -strokewidth 84 -draw 'stroke-linecap round stroke-linejoin round polyline 230,330 420,480 230,630' \
  -stroke none -fill "$amber" -draw 'rectangle 500,560 760,640' \
  -fill "$amber" -draw 'roundrectangle 230,730 520,790 20,20' \
  -fill "$amber" -draw 'roundrectangle 580,730 800,790 20,20' \
  "$work/master.png"

size() { convert "$work/master.png" -filter Lanczos -resize "$1x$1" -define png:color-type=6 "PNG32:$2"; }
size 32 icons/32x32.png
size 128 icons/128x128.png
size 256 icons/128x128@2x.png
for px in 16 24 32 48 64 128 256 512 1024; do size "$px" "$work/$px.png"; done

# The .ico's images in the order Windows expects of our icon group: 32 first (also the window icon,
# stored as an uncompressed 32-bit image), then 16, 24, 48, 64 and 256.
convert icons/32x32.png "$work/16.png" "$work/24.png" "$work/48.png" "$work/64.png" "$work/256.png" \
  icons/icon.ico

# ImageMagick cannot write .icns: it is a header and PNG entries tagged by size.
node - "$work" icons/icon.icns <<'JS'
const { readFileSync, writeFileSync } = require('node:fs');
const [work, out] = process.argv.slice(2);
const entries = [
  ['icp5', 32], ['ic07', 128], ['ic08', 256], ['ic09', 512], ['ic10', 1024],
].map(([type, px]) => {
  const png = readFileSync(`${work}/${px}.png`);
  const head = Buffer.alloc(8);
  head.write(type, 0, 'ascii');
  head.writeUInt32BE(png.length + 8, 4);
  return Buffer.concat([head, png]);
});
const body = Buffer.concat(entries);
const head = Buffer.alloc(8);
head.write('icns', 0, 'ascii');
head.writeUInt32BE(body.length + 8, 4);
writeFileSync(out, Buffer.concat([head, body]));
JS
echo "icons written"
