// Measures the page's start in headless Chromium: from navigation to the first screen rendered
// (the frame with the six sample books), against a blank page served by the same server in
// the same run, and the sizes of the page's script, style sheet and fonts.
// Usage: QUILLORA_PAGE_DIR=DIR QUILLORA_SERVER=PATH node bench/frontend/page_start.mjs [--runs N]
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { availableParallelism, cpus, loadavg, tmpdir } from 'node:os';
import { join } from 'node:path';
import { parseArgs } from 'node:util';
import { gzipSync } from 'node:zlib';
import { launchBrowser } from '../../tests/frontend/support/browser.mjs';
import { BOOK_HEADER, MOVIE_HEADER, PAGE_DIR, startJournalServer } from '../../tests/frontend/support/journal_server.mjs';
import { summary } from './figures.mjs';

const TARGET_MS = 250;
const BLANK_HTML = '<!DOCTYPE html><html lang="en"><head><meta charset="UTF-8"><title>blank</title></head><body></body></html>';

// Runs in every document before its own scripts: records when the screen's condition first
// holds, then the end of the frame that paints it. The blank page's condition is the parsed
// document; the page's, the six sample books' cards.
function recordFirstScreen() {
  const ready = location.pathname.endsWith('blank.html')
    ? () => document.readyState !== 'loading'
    : () => document.querySelectorAll('.media-card').length === 6;
  let seen = false;
  const check = () => {
    if (seen || !ready()) return;
    seen = true;
    requestAnimationFrame(() => setTimeout(() => (window.__firstScreenMs = performance.now())));
  };
  new MutationObserver(check).observe(document, { childList: true, subtree: true });
  document.addEventListener('DOMContentLoaded', check);
}

// One tab serves every run: a new tab or context makes Chromium build its own browser-UI pages
// at the same time, which would be measured too. The cache is emptied before each load.
async function openTab(browser) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  await context.addInitScript(recordFirstScreen);
  const page = await context.newPage();
  const devtools = await context.newCDPSession(page);
  await devtools.send('Network.enable');
  return { context, page, devtools };
}

async function measure({ page, devtools }, url) {
  await page.goto('about:blank');
  await devtools.send('Network.clearBrowserCache');
  await page.goto(url);
  await page.waitForFunction(() => window.__firstScreenMs !== undefined, null, { timeout: 15000 });
  return page.evaluate(() => ({
    firstScreen: window.__firstScreenMs,
    domContentLoaded: performance.getEntriesByType('navigation')[0].domContentLoadedEventEnd,
    fonts: performance
      .getEntriesByType('resource')
      .filter((entry) => entry.name.endsWith('.woff2'))
      .map((entry) => entry.name.split('/').pop()),
  }));
}

const ms = (value) => `${value.toFixed(1)} ms`;
const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;

function sizes() {
  const size = (name) => statSync(join(PAGE_DIR, name)).size;
  const gzipped = (name) => gzipSync(readFileSync(join(PAGE_DIR, name))).length;
  const fonts = readdirSync(join(PAGE_DIR, 'fonts'));
  return {
    script: [size('quillora.js'), gzipped('quillora.js')],
    style: [size('quillora.css'), gzipped('quillora.css')],
    fonts: [fonts.length, fonts.reduce((total, name) => total + size(join('fonts', name)), 0)],
  };
}

async function main() {
  const { values } = parseArgs({ options: { runs: { type: 'string', default: '15' } } });
  const runs = Number(values.runs);
  const webRoot = mkdtempSync(join(tmpdir(), 'quillora-page-bench-'));
  cpSync(PAGE_DIR, webRoot, { recursive: true, filter: (source) => !source.endsWith('quillora-server') });
  writeFileSync(join(webRoot, 'blank.html'), BLANK_HTML);

  const server = await startJournalServer({
    webRoot,
    files: { 'books.csv': BOOK_HEADER, 'movies.csv': MOVIE_HEADER, '.env': 'USER_NAME=Bench\n' },
  });
  const browser = await launchBrowser();
  const results = { page: [], blank: [] };
  try {
    const tab = await openTab(browser);
    // One unmeasured load of each warms the browser process and the disk cache.
    await measure(tab, `${server.url}/blank.html`);
    await measure(tab, `${server.url}/`);
    // Alternating the two keeps a passing disturbance from weighing on one side only.
    for (let run = 0; run < runs; run += 1) {
      results.blank.push(await measure(tab, `${server.url}/blank.html`));
      results.page.push(await measure(tab, `${server.url}/`));
    }
  } finally {
    await browser.close();
    await server.stop();
    rmSync(webRoot, { recursive: true, force: true });
  }

  const blank = summary(results.blank.map((result) => result.firstScreen));
  const page = summary(results.page.map((result) => result.firstScreen));
  const loaded = summary(results.page.map((result) => result.domContentLoaded));
  const overhead = page.median - blank.median;
  const { script, style, fonts } = sizes();
  const fetched = results.page[0].fonts;

  console.log(`# Page start (${runs} runs each, cache emptied before each run)`);
  console.log(`machine: ${cpus()[0].model}, ${availableParallelism()} cores, load ${loadavg()[0].toFixed(2)}`);
  console.log('');
  console.log('| Screen | median | min | max |');
  console.log('|---|---|---|---|');
  console.log(`| blank page | ${ms(blank.median)} | ${ms(blank.min)} | ${ms(blank.max)} |`);
  console.log(`| frame with six sample books | ${ms(page.median)} | ${ms(page.min)} | ${ms(page.max)} |`);
  console.log(`| (page: DOMContentLoaded) | ${ms(loaded.median)} | ${ms(loaded.min)} | ${ms(loaded.max)} |`);
  console.log('');
  const verdict = overhead <= TARGET_MS ? 'met' : 'MISSED';
  console.log(`first screen after the blank page: ${ms(overhead)} (target <= ${TARGET_MS} ms: ${verdict})`);
  console.log(`script quillora.js: ${kib(script[0])} (${kib(script[1])} gzipped)`);
  console.log(`style sheet quillora.css: ${kib(style[0])} (${kib(style[1])} gzipped)`);
  console.log(`fonts: ${fonts[0]} woff2 files, ${kib(fonts[1])} in all; fetched by the first screen: ${fetched.length}`);
  for (const name of fetched) console.log(`  ${name}`);
}

main().catch((error) => {
  console.error(`page benchmark failed: ${error.message}`);
  process.exit(1);
});
