// Builds the page into a page folder: JSX compiled ahead of time into one minified script,
// one style sheet with the fonts it uses, index.html with integrity digests and a
// Content-Security-Policy, the logo and the grain's tile, and the list of the files it wrote,
// the only ones the data server serves. Usage: node frontend/build.mjs --out DIR
import { createHash } from 'node:crypto';
import { copyFileSync, existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import * as esbuild from 'esbuild';

const FRONTEND_DIR = dirname(fileURLToPath(import.meta.url));
const PACKAGES_DIR = join(FRONTEND_DIR, '..', 'node_modules', '@fontsource');
const SCRIPT_FILE = 'quillora.js';
const STYLE_FILE = 'quillora.css';
// The logo and its small copy for the page's own use; frontend/logo/render.sh draws both.
const LOGO_FILES = ['quillora_img.png', 'quillora_img_160.png'];
// The window's grain, drawn by assets/make_grain_tile.mjs; the style sheet names it beside itself.
const GRAIN_FILE = 'grain.png';

// Exactly the faces the style sheet asks for; other weights fall back to the nearest one.
// `preload`: the frame's text needs the face at once, so it is fetched beside the script.
const FONT_FACES = [
  { family: 'Cormorant Garamond', pkg: 'cormorant-garamond', weight: 400, style: 'normal', preload: true },
  { family: 'Cormorant Garamond', pkg: 'cormorant-garamond', weight: 500, style: 'normal' },
  { family: 'Cormorant Garamond', pkg: 'cormorant-garamond', weight: 600, style: 'normal' },
  { family: 'Cormorant Garamond', pkg: 'cormorant-garamond', weight: 400, style: 'italic', preload: true },
  { family: 'DM Sans', pkg: 'dm-sans', weight: 400, style: 'normal', preload: true },
  { family: 'DM Sans', pkg: 'dm-sans', weight: 500, style: 'normal', preload: true },
  { family: 'DM Sans', pkg: 'dm-sans', weight: 600, style: 'normal', preload: true },
];
// The browser fetches a subset's file only when the page shows a character in its range.
// Latin is declared last: WebKit measures a family's text with the font of its last-declared
// face, and while that face is not loaded (Latin Extended, most of the time), with a stand-in
// system font it looks up for every size, weight and style on the screen.
const FONT_SUBSETS = ['latin-ext', 'latin'];
const fontFile = (face, subset) => `${face.pkg}-${subset}-${face.weight}-${face.style}.woff2`;

const CATALOGUE_APIS = ['https://openlibrary.org', 'https://api.themoviedb.org'];
const CONTENT_SECURITY_POLICY = [
  "default-src 'self'",
  "script-src 'self'",
  "style-src 'self'",
  "font-src 'self'",
  // Covers are shown only from the data server, which keeps its own copies.
  "img-src 'self' data:",
  `connect-src 'self' ${CATALOGUE_APIS.join(' ')}`,
  "object-src 'none'",
  "base-uri 'none'",
  "form-action 'none'",
].join('; ');

function integrity(bytes) {
  return `sha384-${createHash('sha384').update(bytes).digest('base64')}`;
}

async function bundle(entry, options) {
  const result = await esbuild.build({
    entryPoints: [join(FRONTEND_DIR, 'src', entry)],
    bundle: true,
    minify: !process.env.QUILLORA_NO_MINIFY,
    write: false,
    outdir: 'out',
    logLevel: 'warning',
    ...options,
  });
  return Buffer.from(result.outputFiles[0].contents);
}

function buildScript() {
  return bundle('main.jsx', {
    format: 'iife',
    target: ['chrome105', 'safari16'],
    jsx: 'automatic',
    define: { 'process.env.NODE_ENV': '"production"' },
    legalComments: 'none',
  });
}

// The data server serves nothing of the page folder but the files named here.
const PAGE_FILE_LIST = 'page-files.txt';

// Copies each face's woff2 files into fonts/ and returns their @font-face rules.
function buildFonts(outDir, written) {
  mkdirSync(join(outDir, 'fonts'), { recursive: true });
  const rules = [];
  for (const face of FONT_FACES) {
    const ranges = JSON.parse(readFileSync(join(PACKAGES_DIR, face.pkg, 'unicode.json'), 'utf8'));
    for (const subset of FONT_SUBSETS) {
      const file = fontFile(face, subset);
      copyFileSync(join(PACKAGES_DIR, face.pkg, 'files', file), join(outDir, 'fonts', file));
      written.push(`fonts/${file}`);
      rules.push(
        `@font-face{font-family:'${face.family}';font-style:${face.style};font-weight:${face.weight};` +
          `font-display:swap;src:url(fonts/${file}) format('woff2');unicode-range:${ranges[subset]}}`,
      );
    }
  }
  return rules.join('\n');
}

function copyLogo(outDir, written) {
  for (const file of LOGO_FILES) {
    const source = join(FRONTEND_DIR, file);
    if (!existsSync(source)) {
      console.warn(`warning: ${source} is missing; the page is built without it until the logo is drawn`);
      continue;
    }
    copyFileSync(source, join(outDir, file));
    written.push(file);
  }
}

function fontPreloads() {
  return FONT_FACES.filter((face) => face.preload)
    .map((face) => `<link rel="preload" href="fonts/${fontFile(face, 'latin')}" as="font" type="font/woff2" crossorigin />`)
    .join('\n    ');
}

function writePage(outDir, script, style, written) {
  const values = {
    CONTENT_SECURITY_POLICY,
    FONT_PRELOADS: fontPreloads(),
    SCRIPT_FILE,
    SCRIPT_INTEGRITY: integrity(script),
    STYLE_FILE,
    STYLE_INTEGRITY: integrity(style),
  };
  const template = readFileSync(join(FRONTEND_DIR, 'index.html'), 'utf8');
  const html = template.replace(/\{\{(\w+)\}\}/g, (_, name) => {
    if (!(name in values)) throw new Error(`index.html names an unknown value {{${name}}}`);
    return values[name];
  });
  writeFileSync(join(outDir, SCRIPT_FILE), script);
  writeFileSync(join(outDir, STYLE_FILE), style);
  // Written last, so a page folder never names files that aren't there yet.
  writeFileSync(join(outDir, 'index.html'), html);
  written.push(SCRIPT_FILE, STYLE_FILE, 'index.html');
}

async function main() {
  const { values } = parseArgs({ options: { out: { type: 'string' } } });
  if (!values.out) throw new Error('usage: node frontend/build.mjs --out DIR');
  mkdirSync(values.out, { recursive: true });

  const [script, sheet] = await Promise.all([buildScript(), bundle('styles/index.css', { external: [GRAIN_FILE] })]);
  const written = [];
  const style = Buffer.concat([Buffer.from(buildFonts(values.out, written) + '\n'), sheet]);
  copyLogo(values.out, written);
  copyFileSync(join(FRONTEND_DIR, 'assets', GRAIN_FILE), join(values.out, GRAIN_FILE));
  written.push(GRAIN_FILE);
  writePage(values.out, script, style, written);
  writeFileSync(join(values.out, PAGE_FILE_LIST), `${written.sort().join('\n')}\n`);
}

main().catch((error) => {
  console.error(`page build failed: ${error.message}`);
  process.exit(1);
});
