// Measures the import of Goodreads' review.json end to end in headless Chromium against the real
// server: 5,000 read reviews through the import's box, from the file's choice through its
// preview and "Append" to the toast "Imported 5000 books", the whole list stored by then.
// Usage: QUILLORA_PAGE_DIR=DIR QUILLORA_SERVER=PATH node bench/frontend/import_goodreads.mjs [--runs N] [--reviews N]
import { mkdtempSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { availableParallelism, cpus, loadavg, tmpdir } from 'node:os';
import { join } from 'node:path';
import { parseArgs } from 'node:util';
import { launchBrowser } from '../../tests/frontend/support/browser.mjs';
import { BOOK_HEADER, MOVIE_HEADER, startJournalServer } from '../../tests/frontend/support/journal_server.mjs';
import { summary } from './figures.mjs';

const TARGET_MS = 2000;
const STORED_BOOKS = `${BOOK_HEADER}Dune,Frank Herbert,1965,5,2024-01-02,Friend,1,\r\n`;

// Written to a file, so the browser reads it from disk as it would a user's choice.
function writeReviewFile(folder, count) {
  const reviews = Array.from({ length: count }, (_, index) => ({
    book: `Imported Title ${index + 1}`,
    rating: (index % 5) + 1,
    read_status: 'read',
    updated_at: `2024-0${(index % 9) + 1}-1${index % 10} 10:00:00 UTC`,
    review: 'A review text, which becomes the notes of its log, as long as many real ones.',
  }));
  const path = join(folder, 'review.json');
  writeFileSync(path, JSON.stringify(reviews));
  return path;
}

// Runs in the page: the moment the file input reports the choice, and the moment the toast
// naming the count is in the document.
function recordImport(expected) {
  document.addEventListener('change', () => (window.__chosenAt = performance.now()), true);
  new MutationObserver(() => {
    if (window.__doneAt === undefined && document.body?.textContent.includes(expected)) {
      window.__doneAt = performance.now();
    }
  }).observe(document, { childList: true, subtree: true, characterData: true });
}

async function measure(browser, server, file, count) {
  server.writeData('books.csv', STORED_BOOKS);
  // The logs of the last run's reviews go too, so each run writes its logs under the same names.
  rmSync(join(server.dataDir, 'logs'), { recursive: true, force: true });
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  try {
    await context.addInitScript(recordImport, `Imported ${count} books`);
    const page = await context.newPage();
    await page.goto(server.url);
    await page.click('.nav-item:has-text("Settings")');
    await page.locator('.file-upload').waitFor();
    const started = performance.now();
    await page.setInputFiles('input[type=file]', file);
    await page.locator('button:text-is("Append")').click();
    await page.waitForFunction(() => window.__doneAt !== undefined, null, { timeout: 60000 });
    const wall = performance.now() - started;
    const inPage = await page.evaluate(() => window.__doneAt - window.__chosenAt);
    const rows = server.readData('books.csv').split('\r\n').length - 2;
    if (rows !== count + 1) throw new Error(`books.csv holds ${rows} rows, expected ${count + 1}`);
    return { inPage, wall };
  } finally {
    await context.close();
  }
}

const ms = (value) => `${value.toFixed(0)} ms`;

async function main() {
  const { values } = parseArgs({
    options: { runs: { type: 'string', default: '5' }, reviews: { type: 'string', default: '5000' } },
  });
  const runs = Number(values.runs);
  const count = Number(values.reviews);
  const folder = mkdtempSync(join(tmpdir(), 'quillora-import-bench-'));
  const file = writeReviewFile(folder, count);
  const fileKib = statSync(file).size / 1024;
  const server = await startJournalServer({ files: { 'movies.csv': MOVIE_HEADER, '.env': 'USER_NAME=Bench\n' } });
  const browser = await launchBrowser();
  const results = [];
  try {
    await measure(browser, server, file, count); // warms the browser and the disk cache
    for (let run = 0; run < runs; run += 1) results.push(await measure(browser, server, file, count));
  } finally {
    await browser.close();
    await server.stop();
    rmSync(folder, { recursive: true, force: true });
  }

  const inPage = summary(results.map((result) => result.inPage));
  const wall = summary(results.map((result) => result.wall));
  console.log(`# Goodreads review.json import of ${count} reviews (${runs} runs)`);
  console.log(`machine: ${cpus()[0].model}, ${availableParallelism()} cores, load ${loadavg()[0].toFixed(2)}`);
  console.log(`review.json: ${fileKib.toFixed(0)} KiB`);
  console.log('');
  console.log('| Span | median | min | max |');
  console.log('|---|---|---|---|');
  console.log(`| file chosen to toast (preview and Append included), in the page | ${ms(inPage.median)} | ${ms(inPage.min)} | ${ms(inPage.max)} |`);
  console.log(
    `| file handed to the browser to toast seen by the driver | ${ms(wall.median)} | ${ms(wall.min)} | ${ms(wall.max)} |`,
  );
  console.log('');
  // The user's view: from choosing the file to reading the toast.
  const verdict = inPage.median <= TARGET_MS ? 'met' : 'MISSED';
  console.log(`import end to end: ${ms(inPage.median)} (target <= ${TARGET_MS} ms: ${verdict})`);
}

main().catch((error) => {
  console.error(`import benchmark failed: ${error.message}`);
  process.exit(1);
});
