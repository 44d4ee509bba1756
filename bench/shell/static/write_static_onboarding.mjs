// Writes "Quillora's start, onboarding without script" for the start benchmark: a copy of the
// built shell beside a page folder that holds the real style sheet, faces, logo and grain and
// an index.html whose #root already holds the onboarding screen, rendered here by React's
// server renderer from the page's own component. In place of the page's script, a small one
// reports the first frame as the page does. What it measures is the page's look alone: how
// soon WebKit shows the first screen when no script has to run to draw it.
// Usage: node bench/shell/static/write_static_onboarding.mjs --build DIR --out DIR
import { appendFileSync, copyFileSync, cpSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import * as esbuild from 'esbuild';

const HERE = dirname(fileURLToPath(import.meta.url));
const MARK_SCRIPT = 'first-screen-mark.js';
const PAGE_SCRIPT = /<script src="([^"]+)" integrity="[^"]+"><\/script>/;
const MARK = 'requestAnimationFrame(() => window.webkit.messageHandlers.firstScreen.postMessage(Math.round(performance.now())));\n';

// The onboarding screen as markup, from the component the page draws.
async function onboardingMarkup(scratch) {
  // CommonJS, so that React's server renderer can require Node's own modules.
  // Absolute: require takes a bare relative path (build/...) for a package's name.
  const bundle = resolve(scratch, 'render_onboarding.cjs');
  await esbuild.build({
    entryPoints: [join(HERE, 'render_onboarding.jsx')],
    bundle: true,
    platform: 'node',
    format: 'cjs',
    jsx: 'automatic',
    outfile: bundle,
    logLevel: 'warning',
    define: { 'process.env.NODE_ENV': '"production"' },
  });
  const { markup } = createRequire(import.meta.url)(bundle);
  return markup();
}

// The built index.html with the screen in #root and the mark's script in place of the page's.
function staticIndex(builtIndex, markup) {
  if (!builtIndex.includes('<div id="root"></div>') || !PAGE_SCRIPT.test(builtIndex)) {
    throw new Error('the built index.html no longer has an empty #root and one script');
  }
  return builtIndex
    .replace('<div id="root"></div>', `<div id="root">${markup}</div>`)
    .replace(PAGE_SCRIPT, `<script src="${MARK_SCRIPT}"></script>`);
}

async function main() {
  const { values } = parseArgs({ options: { build: { type: 'string' }, out: { type: 'string' } } });
  if (!values.build || !values.out) throw new Error('usage: write_static_onboarding.mjs --build DIR --out DIR');
  const pageDir = join(values.build, 'frontend');
  rmSync(values.out, { recursive: true, force: true });
  const outPage = join(values.out, 'frontend');
  mkdirSync(outPage, { recursive: true });
  cpSync(pageDir, outPage, { recursive: true });
  const builtIndex = readFileSync(join(pageDir, 'index.html'), 'utf8');
  copyFileSync(join(values.build, 'quillora'), join(values.out, 'quillora'));
  const markup = await onboardingMarkup(values.out);
  rmSync(join(values.out, 'render_onboarding.cjs'));
  writeFileSync(join(outPage, MARK_SCRIPT), MARK);
  // The data server serves only the files the page folder's list names.
  appendFileSync(join(outPage, 'page-files.txt'), `${MARK_SCRIPT}\n`);
  writeFileSync(join(outPage, 'index.html'), staticIndex(builtIndex, markup));
  rmSync(join(outPage, builtIndex.match(PAGE_SCRIPT)[1]));
  console.log(join(values.out, 'quillora'));
}

await main();
