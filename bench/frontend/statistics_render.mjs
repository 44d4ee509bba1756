// Measures the Statistics page with a large journal: the figures in Node (each function the
// page calls, over 10,000 books and 5,000 films of ten years with recommenders), and in
// headless Chromium the page's first render, from the click on its sidebar item until the
// year's book count is shown and painted, and the whole page, until the sections that follow the
// glance are painted too.
// Usage: QUILLORA_PAGE_DIR=DIR QUILLORA_SERVER=PATH node bench/frontend/statistics_render.mjs
//          [--runs N (the page)] [--node-runs N] [--books N] [--movies N] [--node-only]
// With --node-only neither the page nor the server is needed.
import { availableParallelism, cpus, loadavg } from 'node:os';
import { parseArgs } from 'node:util';
import { todayLocalISO } from '../../frontend/src/lib/dates.js';
import * as statistics from '../../frontend/src/lib/statistics.js';
import { summary } from './figures.mjs';

const TARGET_MS = 150;
const FIRST_YEAR = 2017;
const YEARS = 10;
// Most entries finished, the rest on every other shelf.
const SHELVES = {
  book: ['', '', '', '', '', '', '', 'reading', 'want-to-read', 'did-not-finish'],
  movie: ['', '', '', '', 'watchlist'],
};
const SCALES = { book: 5, movie: 10 };
const CREATORS = ['Ines Duarte', 'Tomas Berg', 'Yuki Mori', 'Olu Adeyemi', 'Sara Quint', 'Lev Orlov', 'Mara Holt'];
// One person typed several ways counts once: the figures must merge these.
const RECOMMENDERS = ['Ada Park', 'ada park', ' Ada  Park', 'Milan Kral', 'MILAN KRAL', 'Rosa', 'Noor Haddad', 'Ben'];
const TITLE_WORDS = ['Salt', 'Lantern', 'Orchard', 'Harbour', 'Ember', 'Atlas', 'Meadow', 'Tide', 'Quarry', 'Glass'];

// A deterministic journal of one kind: dates over ten years (some left empty), every shelf,
// one entry in ten not rated, two in five recommended.
function entries(type, count, seed) {
  let state = seed;
  const next = (modulo) => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return (state >>> 8) % modulo;
  };
  const dateField = type === 'book' ? 'date_finished' : 'date_watched';
  const creatorField = type === 'book' ? 'author' : 'director';
  return Array.from({ length: count }, (_, index) => {
    const day = new Date(Date.UTC(FIRST_YEAR, 0, 1) + next(YEARS * 365) * 86400000).toISOString().slice(0, 10);
    return {
      title: `${TITLE_WORDS[next(TITLE_WORDS.length)]} ${TITLE_WORDS[next(TITLE_WORDS.length)]} ${index}`,
      [creatorField]: CREATORS[next(CREATORS.length)],
      year: 1900 + next(125),
      my_rating: next(10) === 0 ? 0 : 1 + next(SCALES[type]),
      [dateField]: next(50) === 0 ? '' : day,
      recommended_by: next(5) < 2 ? RECOMMENDERS[next(RECOMMENDERS.length)] : '',
      id: `${type}${index}`,
      summary_path: '',
      status: SHELVES[type][next(SHELVES[type].length)],
    };
  });
}

function csv(rows) {
  const header = Object.keys(rows[0]);
  const line = (cells) => `${cells.join(',')}\r\n`;
  return line(header) + rows.map((row) => line(header.map((name) => row[name]))).join('');
}

const ms = (value) => `${value.toFixed(2)} ms`;

// What the page computes when it opens on a year, in its order; then, on lists not read before,
// what choosing "All time" and asking the companion cost.
function figureCalls(books, movies, year, today) {
  const { goalPace, kindFigures, recommenders, statisticsYears, yearInReview, yearPrompt } = statistics;
  return {
    render: {
      'statisticsYears (reads both lists)': () => statisticsYears(books, movies, year),
      'kindFigures, books of the year': () => kindFigures(books, 'book', year),
      'kindFigures, films of the year': () => kindFigures(movies, 'movie', year),
      recommenders: () => recommenders(books, movies),
      yearInReview: () => yearInReview(books, movies, year),
      goalPace: () => goalPace({ goal: 100, done: 40, year, today }),
    },
    other: {
      'kindFigures, books of all time': () => kindFigures(books, 'book', null),
      'kindFigures, films of all time': () => kindFigures(movies, 'movie', null),
      yearPrompt: () => yearPrompt(books, movies, year),
    },
  };
}

// Each call's times over `runs` rounds, after one round that warms the engine up. Every round
// gets lists it has not seen, as the page does after a load: the figures keep what they read
// of a list, and the first call pays for reading it.
function timeCalls(books, movies, year, today, part, runs) {
  const times = {};
  for (let run = 0; run <= runs; run += 1) {
    const calls = figureCalls([...books], [...movies], year, today)[part];
    for (const [name, call] of Object.entries(calls)) {
      const start = performance.now();
      call();
      if (run > 0) (times[name] ??= []).push(performance.now() - start);
    }
  }
  return times;
}

// Installed before the page's scripts. `__loaded` turns true once the first Books cards are
// drawn, i.e. the journal is in. `__timeNextClick` resolves, after the next click, with one time
// per mark: from the click's own time stamp until an element matching its selector (showing its
// text, where it has one) is in the page and the frame that paints it has ended.
function installRecorder() {
  new MutationObserver(() => {
    if (document.querySelector('.media-card')) window.__loaded = true;
  }).observe(document, { childList: true, subtree: true });
  const shows = ({ selector, text }) => {
    const element = document.querySelector(selector);
    return element !== null && (text === undefined || element.textContent === text);
  };
  window.__timeNextClick = (marks) =>
    new Promise((resolve) => {
      const startTiming = (event) => {
        const times = marks.map(() => null);
        const shown = new MutationObserver(() => {
          marks.forEach((mark, index) => {
            if (times[index] !== null || !shows(mark)) return;
            times[index] = 'waiting';
            requestAnimationFrame(() =>
              setTimeout(() => {
                times[index] = performance.now() - event.timeStamp;
                if (times.every((time) => typeof time === 'number')) resolve(times);
              }),
            );
          });
          if (times.every((time) => time !== null)) shown.disconnect();
        });
        shown.observe(document, { childList: true, subtree: true, characterData: true });
      };
      document.addEventListener('click', startTiming, { capture: true, once: true });
    });
}

// The year's book count, the first figure of the books' glance; the recommenders' heading, in
// the sections that come once the glance is painted.
const BOOK_COUNT = '.statistics-page .glance-book dd';
const BELOW_THE_GLANCE = '#recommenders-heading';

async function measurePageRun(browser, url, expectedCount) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  try {
    await context.addInitScript(installRecorder);
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.__loaded, null, { timeout: 30000 });
    await page.click('.nav-item:has-text("Calendar")');
    await page.waitForTimeout(300);
    const marks = [{ selector: BOOK_COUNT, text: String(expectedCount) }, { selector: BELOW_THE_GLANCE }];
    const elapsed = page.evaluate((armed) => window.__timeNextClick(armed), marks);
    await page.click('.nav-item:has-text("Statistics")');
    return await elapsed;
  } finally {
    await context.close();
  }
}

async function measureInPage(books, movies, expectedCount, runs) {
  const { launchBrowser } = await import('../../tests/frontend/support/browser.mjs');
  const { startJournalServer } = await import('../../tests/frontend/support/journal_server.mjs');
  const server = await startJournalServer({
    files: { 'books.csv': csv(books), 'movies.csv': csv(movies), '.env': 'USER_NAME=Bench\n' },
  });
  const browser = await launchBrowser();
  const times = [];
  try {
    await measurePageRun(browser, server.url, expectedCount);
    for (let run = 0; run < runs; run += 1) times.push(await measurePageRun(browser, server.url, expectedCount));
  } finally {
    await browser.close();
    await server.stop();
  }
  return times;
}

async function main() {
  const { values } = parseArgs({
    options: {
      runs: { type: 'string', default: '10' },
      'node-runs': { type: 'string', default: '30' },
      books: { type: 'string', default: '10000' },
      movies: { type: 'string', default: '5000' },
      'node-only': { type: 'boolean', default: false },
    },
  });
  const runs = Number(values.runs);
  const nodeRuns = Number(values['node-runs']);
  const books = entries('book', Number(values.books), 7);
  const movies = entries('movie', Number(values.movies), 11);
  const today = todayLocalISO();
  const year = Number(today.slice(0, 4));

  const renderTimes = timeCalls(books, movies, year, today, 'render', nodeRuns);
  const otherTimes = timeCalls(books, movies, year, today, 'other', nodeRuns);
  const bookCount = statistics.kindFigures(books, 'book', year).count;
  const pageTimes = values['node-only'] ? null : await measureInPage(books, movies, bookCount, runs);
  const firstRenders = pageTimes?.map(([glance]) => glance);
  const wholePages = pageTimes?.map(([, below]) => below);

  const row = (label, times, target) => {
    const { median, min, max } = summary(times);
    const verdict = target === undefined ? '' : `<= ${target} ms: ${median <= target ? 'met' : 'MISSED'}`;
    return `| ${label} | ${ms(median)} | ${ms(min)} | ${ms(max)} | ${verdict} |`;
  };
  const renderTotals = Array.from({ length: nodeRuns }, (_, run) =>
    Object.values(renderTimes).reduce((sum, times) => sum + times[run], 0),
  );
  const journal = `${books.length} books and ${movies.length} films over ${YEARS} years`;
  const pageRuns = pageTimes ? `, the page ${runs} runs in a new browser context each` : '';
  console.log(`# Statistics page with ${journal} (Node ${nodeRuns} runs${pageRuns})`);
  console.log(`machine: ${cpus()[0].model}, ${availableParallelism()} cores, load ${loadavg()[0].toFixed(2)}`);
  console.log('');
  console.log('| Step | median | min | max | target |');
  console.log('|---|---|---|---|---|');
  for (const [name, times] of Object.entries(renderTimes)) console.log(row(`Node: ${name}`, times));
  console.log(row(`Node: all the figures of one render of ${year}`, renderTotals, TARGET_MS));
  for (const [name, times] of Object.entries(otherTimes)) console.log(row(`Node: ${name}`, times));
  if (pageTimes) {
    const label = `first render of the Statistics page (click until ${year}'s figures are painted)`;
    console.log(row(label, firstRenders, TARGET_MS));
    console.log(row('the whole page (click until the sections below the glance are painted)', wholePages));
  } else console.log('\nThe page was not measured (--node-only).');
}

main().catch((error) => {
  console.error(`statistics benchmark failed: ${error.message}`);
  process.exit(1);
});
