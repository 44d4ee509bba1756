// Measures the import from another service end to end in headless Chromium against the real
// server: a Goodreads library export of 10,000 rows from the file's choice to its preview, and
// from Append to the success toast (snapshot, logs and table stored by then); and a Letterboxd
// export zip with 5,000 diary rows from the file's choice to its preview.
// Usage: QUILLORA_PAGE_DIR=DIR QUILLORA_SERVER=PATH node bench/frontend/import_files.mjs [--runs N]
import { mkdtempSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { availableParallelism, cpus, loadavg, tmpdir } from 'node:os';
import { join } from 'node:path';
import { parseArgs } from 'node:util';
import { launchBrowser } from '../../tests/frontend/support/browser.mjs';
import { BOOK_HEADER, MOVIE_HEADER, startJournalServer } from '../../tests/frontend/support/journal_server.mjs';
import { goodreadsExport, letterboxdZip } from './import_files_data.mjs';
import { summary } from './figures.mjs';

const TARGETS = { goodreadsPreview: 500, goodreadsStored: 1500, letterboxdPreview: 1000 };
const STORED_BOOKS = `${BOOK_HEADER}Dune,Frank Herbert,1965,5,2024-01-02,Friend,1,\r\n`;
const SERVICE_INPUT = 'input[type=file][accept=".csv,.zip,.json"]';

// Runs in the page: when the file input reports the choice, when the preview is in the
// document, when Append is pressed and when a success toast appears.
function recordImport() {
  const marks = {};
  window.__importMarks = marks;
  document.addEventListener('change', () => (marks.chosen = performance.now()), true);
  document.addEventListener(
    'click',
    (event) => {
      if (event.target.closest('button')?.textContent.trim() === 'Append') marks.append = performance.now();
    },
    true,
  );
  new MutationObserver(() => {
    if (marks.preview === undefined && document.querySelector('.import-preview')) marks.preview = performance.now();
    if (marks.append !== undefined && marks.stored === undefined && document.querySelector('.toast.success')) {
      marks.stored = performance.now();
    }
  }).observe(document, { childList: true, subtree: true });
}

// A person reaches the file through a dialog, seconds after Settings opens: the page has read
// the journal and settings by then, so the import is measured on a page at rest, not one still
// starting.
async function pageAtRest(page) {
  await page.waitForLoadState('networkidle');
  await page.evaluate(() => new Promise((resolve) => requestIdleCallback(resolve, { timeout: 2000 })));
}

async function openSettings(browser, server) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  await context.addInitScript(recordImport);
  const page = await context.newPage();
  await page.goto(server.url);
  await page.click('.nav-item:has-text("Settings")');
  await page.locator(SERVICE_INPUT).waitFor({ state: 'attached' });
  await pageAtRest(page);
  return { context, page };
}

const marksOf = (page) => page.evaluate(() => window.__importMarks);

// Each run imports into the same small journal: the logs and snapshots of the run before go.
function resetJournal(server) {
  for (const folder of ['logs', 'backups']) rmSync(join(server.dataDir, folder), { recursive: true, force: true });
  server.writeData('books.csv', STORED_BOOKS);
}

async function measureGoodreads(browser, server, file, rows) {
  resetJournal(server);
  const { context, page } = await openSettings(browser, server);
  try {
    await page.setInputFiles(SERVICE_INPUT, file);
    await page.locator('.import-preview').waitFor({ timeout: 60000 });
    await page.getByRole('button', { name: 'Append', exact: true }).click();
    await page.waitForFunction(() => window.__importMarks.stored !== undefined, null, { timeout: 60000 });
    const marks = await marksOf(page);
    const stored = server.readData('books.csv').split('\r\n').length - 2;
    if (stored < rows / 2) throw new Error(`books.csv holds ${stored} rows after importing ${rows}`);
    return { preview: marks.preview - marks.chosen, stored: marks.stored - marks.append };
  } finally {
    await context.close();
  }
}

async function measureLetterboxd(browser, server, file) {
  const { context, page } = await openSettings(browser, server);
  try {
    await page.setInputFiles(SERVICE_INPUT, file);
    await page.locator('.import-preview').waitFor({ timeout: 60000 });
    const marks = await marksOf(page);
    return { preview: marks.preview - marks.chosen };
  } finally {
    await context.close();
  }
}

const ms = (value) => `${value.toFixed(0)} ms`;

async function repeat(runs, measure) {
  await measure(); // warms the browser and the disk cache
  const results = [];
  for (let run = 0; run < runs; run += 1) results.push(await measure());
  return results;
}

function row(label, values, target) {
  const { median, min, max } = summary(values);
  const verdict = median <= target ? 'met' : 'MISSED';
  console.log(`| ${label} | ${ms(median)} | ${ms(min)} | ${ms(max)} | ${target} ms: ${verdict} |`);
}

async function main() {
  const { values } = parseArgs({ options: { runs: { type: 'string', default: '7' } } });
  const runs = Number(values.runs);
  const goodreadsRows = 10000;
  const diaryRows = 5000;
  const folder = mkdtempSync(join(tmpdir(), 'quillora-import-files-bench-'));
  const goodreadsFile = join(folder, 'goodreads_library_export.csv');
  writeFileSync(goodreadsFile, goodreadsExport(goodreadsRows));
  const letterboxdFile = join(folder, 'letterboxd-export.zip');
  writeFileSync(letterboxdFile, letterboxdZip(diaryRows));
  const server = await startJournalServer({ files: { 'movies.csv': MOVIE_HEADER, '.env': 'USER_NAME=Bench\n' } });
  const browser = await launchBrowser();
  let goodreads;
  let letterboxd;
  try {
    goodreads = await repeat(runs, () => measureGoodreads(browser, server, goodreadsFile, goodreadsRows));
    letterboxd = await repeat(runs, () => measureLetterboxd(browser, server, letterboxdFile));
  } finally {
    await browser.close();
    await server.stop();
  }
  const mib = (file) => (statSync(file).size / 1024 / 1024).toFixed(1);
  console.log(`# Imports from other services, from file chosen (${runs} runs each after one warm-up)`);
  console.log(`machine: ${cpus()[0].model}, ${availableParallelism()} cores, load ${loadavg()[0].toFixed(2)}`);
  console.log(`Goodreads CSV: ${goodreadsRows} rows, ${mib(goodreadsFile)} MiB; Letterboxd zip: ${diaryRows} diary rows, ${mib(letterboxdFile)} MiB`);
  rmSync(folder, { recursive: true, force: true });
  console.log('');
  console.log('| Span | median | min | max | target |');
  console.log('|---|---|---|---|---|');
  row('Goodreads: file chosen to preview', goodreads.map((result) => result.preview), TARGETS.goodreadsPreview);
  row('Goodreads: Append to stored (toast)', goodreads.map((result) => result.stored), TARGETS.goodreadsStored);
  row('Letterboxd zip: file chosen to preview', letterboxd.map((result) => result.preview), TARGETS.letterboxdPreview);
}

main().catch((error) => {
  console.error(`import benchmark failed: ${error.message}`);
  process.exit(1);
});
