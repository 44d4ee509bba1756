// Measures the books page with a large journal in headless Chromium: the first render of the
// page with 5,000 books loaded, one keystroke in the search box until the grid shows its
// result, and the switch to the table view.
// Usage: QUILLORA_PAGE_DIR=DIR QUILLORA_SERVER=PATH node bench/frontend/collection_render.mjs [--runs N] [--books N]
import { availableParallelism, cpus, loadavg } from 'node:os';
import { parseArgs } from 'node:util';
import { launchBrowser } from '../../tests/frontend/support/browser.mjs';
import { BOOK_HEADER, MOVIE_HEADER, startJournalServer } from '../../tests/frontend/support/journal_server.mjs';

const TARGETS = { pageSwitch: 400, keystroke: 100 };
const SEARCH_KEY = 'q';

const WORDS = [
  'silent',
  'river',
  'garden',
  'night',
  'empire',
  'glass',
  'winter',
  'orchard',
  'harbour',
  'letters',
  'quiet',
  'mirror',
  'salt',
  'lantern',
  'forest',
  'ember',
  'atlas',
  'quarry',
  'meadow',
  'tide',
];
const NAMES = [
  'Ada Park',
  'Milan Kral',
  'Ines Duarte',
  'Tomas Berg',
  'Yuki Mori',
  'Olu Adeyemi',
  'Sara Quint',
  'Lev Orlov',
];

// A deterministic journal: titles of two or three words, eight authors, dates over ten years.
function bookRows(count) {
  let seed = 7;
  const next = (modulo) => {
    seed = (Math.imul(seed, 1664525) + 1013904223) >>> 0;
    return (seed >>> 8) % modulo;
  };
  const rows = [];
  for (let index = 0; index < count; index += 1) {
    const words = Array.from({ length: 2 + next(2) }, () => WORDS[next(WORDS.length)]);
    const title = words.map((word) => word[0].toUpperCase() + word.slice(1)).join(' ');
    const day = new Date(Date.UTC(2015, 0, 1) + next(3650) * 86400000).toISOString().slice(0, 10);
    rows.push({
      title: `${title} ${index}`,
      author: NAMES[next(NAMES.length)],
      year: 1900 + next(125),
      rating: 1 + next(5),
      day,
    });
  }
  return rows;
}

function csv(rows) {
  return rows
    .map(
      (row, index) =>
        `${row.title},${row.author},${row.year},${row.rating},${row.day},${index % 3 ? '' : 'Friend'},id${index},\r\n`,
    )
    .join('');
}

// Installed before the page's scripts: `__arm` waits for the next event of a type, then for the
// element to show the text, then for the frame that paints it, and records the time taken from
// the event's own time stamp.
function installRecorder() {
  window.__arm = ({ eventType, selector, text }) => {
    window.__elapsed = undefined;
    let startedAt;
    let done = false;
    const check = () => {
      if (done || startedAt === undefined || document.querySelector(selector)?.textContent !== text) return;
      done = true;
      observer.disconnect();
      requestAnimationFrame(() => setTimeout(() => (window.__elapsed = performance.now() - startedAt)));
    };
    const observer = new MutationObserver(check);
    observer.observe(document, { childList: true, subtree: true, characterData: true });
    document.addEventListener(
      eventType,
      (event) => {
        startedAt = event.timeStamp;
        queueMicrotask(check);
      },
      { capture: true, once: true },
    );
  };
  window.__firstGrid = () => {
    const check = () => {
      if (window.__loaded !== undefined || !document.querySelector('.media-card')) return;
      window.__loaded = -1;
      requestAnimationFrame(() => setTimeout(() => (window.__loaded = performance.now())));
    };
    new MutationObserver(check).observe(document, { childList: true, subtree: true });
  };
  window.__firstGrid();
}

async function timed(page, armed, act) {
  await page.evaluate((options) => window.__arm(options), armed);
  await act();
  await page.waitForFunction(() => window.__elapsed !== undefined, null, { timeout: 15000 });
  return page.evaluate(() => window.__elapsed);
}

async function measureRun(browser, url, count, searchCount) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  try {
    await context.addInitScript(installRecorder);
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.__loaded > 0, null, { timeout: 30000 });
    const load = await page.evaluate(() => window.__loaded);
    const cards = await page.locator('.media-card').count();

    await page.click('.nav-item:has-text("Calendar")');
    const pageSwitch = await timed(
      page,
      { eventType: 'click', selector: '.results-count', text: `${count} books` },
      () => page.click('.nav-item:has-text("Books")'),
    );
    await page.waitForTimeout(500);

    await page.focus('.search-input');
    const keystroke = await timed(
      page,
      { eventType: 'keydown', selector: '.results-count', text: `${searchCount} books` },
      () => page.keyboard.press(SEARCH_KEY),
    );
    await page.fill('.search-input', '');
    await page.waitForTimeout(300);

    const table = await timed(page, { eventType: 'click', selector: '.media-table th.sorted', text: 'Finished▼' }, () =>
      page.click('.view-toggle button:has-text("☰")'),
    );
    return { load, cards, pageSwitch, keystroke, table };
  } finally {
    await context.close();
  }
}

function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return { median: sorted[Math.floor(sorted.length / 2)], min: sorted[0], max: sorted[sorted.length - 1] };
}

const ms = (value) => `${value.toFixed(1)} ms`;

async function main() {
  const { values } = parseArgs({
    options: { runs: { type: 'string', default: '10' }, books: { type: 'string', default: '5000' } },
  });
  const runs = Number(values.runs);
  const rows = bookRows(Number(values.books));
  const searchCount = rows.filter((row) => `${row.title}|${row.author}`.toLowerCase().includes(SEARCH_KEY)).length;

  const server = await startJournalServer({
    files: { 'books.csv': BOOK_HEADER + csv(rows), 'movies.csv': MOVIE_HEADER, '.env': 'USER_NAME=Bench\n' },
  });
  const browser = await launchBrowser();
  const results = [];
  try {
    await measureRun(browser, server.url, rows.length, searchCount);
    for (let run = 0; run < runs; run += 1)
      results.push(await measureRun(browser, server.url, rows.length, searchCount));
  } finally {
    await browser.close();
    await server.stop();
  }

  const line = (label, key, target) => {
    const { median, min, max } = summary(results.map((result) => result[key]));
    const verdict = target === undefined ? '' : ` | <= ${target} ms: ${median <= target ? 'met' : 'MISSED'}`;
    return `| ${label} | ${ms(median)} | ${ms(min)} | ${ms(max)}${verdict} |`;
  };
  console.log(`# Books page with ${rows.length} books (${runs} runs, a new browser context each)`);
  console.log(`machine: ${cpus()[0].model}, ${availableParallelism()} cores, load ${loadavg()[0].toFixed(2)}`);
  console.log('');
  console.log('| Step | median | min | max | target |');
  console.log('|---|---|---|---|---|');
  console.log(line('page load to the first grid (fetch and parse of 5,000 rows included)', 'load'));
  console.log(line('first render of the Books page (switch from Calendar)', 'pageSwitch', TARGETS.pageSwitch));
  console.log(
    line(
      `one keystroke ("${SEARCH_KEY}", ${searchCount} matches) until the grid shows it`,
      'keystroke',
      TARGETS.keystroke,
    ),
  );
  console.log(line('switch to the table view', 'table'));
  console.log('');
  console.log(`cards drawn at first: ${results[0].cards} of ${rows.length}; the rest as the page scrolls near them`);
}

main().catch((error) => {
  console.error(`collection benchmark failed: ${error.message}`);
  process.exit(1);
});
