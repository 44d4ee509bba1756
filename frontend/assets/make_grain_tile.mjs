// Draws grain.png, the tile of the window's grain: the fractal noise the design specifies as an
// SVG filter, drawn once here in Chromium (the engine the page's tests use), so that WebKit
// paints a small image instead of running the filter over the whole window as the page starts.
// The layer's opacity of 2.5% is drawn into the tile's alpha, so the page needs no
// transparency layer for it. Usage: node frontend/assets/make_grain_tile.mjs
import { writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const TILE_FILE = join(dirname(fileURLToPath(import.meta.url)), 'grain.png');
// The tile's size in pixels: the SVG's own view box, drawn one to one.
const SIZE = 400;
const OPACITY = 0.025;
const NOISE_SVG =
  `<svg viewBox='0 0 ${SIZE} ${SIZE}' xmlns='http://www.w3.org/2000/svg'>` +
  "<filter id='noise'><feTurbulence type='fractalNoise' baseFrequency='0.9' numOctaves='3' stitchTiles='stitch'/></filter>" +
  "<rect width='100%' height='100%' filter='url(#noise)'/></svg>";

async function drawTile(page) {
  return page.evaluate(
    async ({ svg, size, opacity }) => {
      const image = new Image(size, size);
      image.src = `data:image/svg+xml,${encodeURIComponent(svg)}`;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = size;
      canvas.height = size;
      const context = canvas.getContext('2d');
      context.globalAlpha = opacity;
      context.drawImage(image, 0, 0, size, size);
      return canvas.toDataURL('image/png');
    },
    { svg: NOISE_SVG, size: SIZE, opacity: OPACITY },
  );
}

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox'] });
try {
  const page = await browser.newPage();
  const dataUrl = await drawTile(page);
  writeFileSync(TILE_FILE, Buffer.from(dataUrl.slice(dataUrl.indexOf(',') + 1), 'base64'));
  console.log(`wrote ${TILE_FILE}`);
} finally {
  await browser.close();
}
