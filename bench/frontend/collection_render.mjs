// Measures the books page with a large journal in headless Chromium: the first render of the
// page with 5,000 books loaded, each with a log of a few hundred words of notes and reaction,
// 1,000 of them with a cover kept in the data folder, two keystrokes in the search box (which looks through the logs too) until the grid shows
// their result, and the switch to the table view.
// Usage: QUILLORA_PAGE_DIR=DIR QUILLORA_SERVER=PATH node bench/frontend/collection_render.mjs [--runs N] [--books N] [--covers N]
import { availableParallelism, cpus, loadavg } from 'node:os';
import { parseArgs } from 'node:util';
import { launchBrowser } from '../../tests/frontend/support/browser.mjs';
import { solidPng } from '../../tests/frontend/support/image_stand_in.mjs';
import { BOOK_HEADER, MOVIE_HEADER, startJournalServer } from '../../tests/frontend/support/journal_server.mjs';
import { summary } from './figures.mjs';

const TARGETS = { pageSwitch: 400, keystroke: 100 };
// Found in about one log in ten only, so each keystroke reads nearly every text to its end.
const SEARCH_KEYS = ['z', 'e'];
const RARE_WORD = 'zeppelin';
const NOTES_WORDS = [180, 280];
const REACTION_WORDS = [120, 200];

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
// Ordinary words for the notes and reactions; none holds a "z".
const PROSE = (
  'the a of and to in it was that with as for his her on at by this had not but from they ' +
  'were be are one all would there their what so up out if about who which when them then ' +
  'she he could into time story chapter ending character voice pages slow quiet quite ' +
  'question moving felt read again later friend years wrote scene world light dark long ' +
  'small city sea house letter mother father child war love loss memory hope fear truth ' +
  'strange beautiful careful patient angry tender funny brutal honest vivid plain dense ' +
  'remember noticed liked hated wanted missed finished started kept thought understood'
).split(' ');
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

// A deterministic journal: titles of two or three words, eight authors, dates over ten years,
// and for each book notes and a reaction of a few hundred words.
function bookRows(count) {
  let seed = 7;
  const next = (modulo) => {
    seed = (Math.imul(seed, 1664525) + 1013904223) >>> 0;
    return (seed >>> 8) % modulo;
  };
  const prose = ([least, most]) => {
    const word = () => (next(4000) === 0 ? RARE_WORD : PROSE[next(PROSE.length)]);
    const words = Array.from({ length: least + next(most - least) }, word);
    const sentences = [];
    for (let start = 0; start < words.length; start += 8 + next(10)) {
      const sentence = words.slice(start, start + 8 + next(10)).join(' ');
      sentences.push(`${sentence[0].toUpperCase()}${sentence.slice(1)}.`);
    }
    return sentences.join(' ');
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
      recommendedBy: index % 3 ? '' : 'Friend',
      logPath: `logs/books/book_${index}.md`,
      notes: prose(NOTES_WORDS),
      reaction: prose(REACTION_WORDS),
    });
  }
  return rows;
}

// The table with a cover column; every fifth book has a cover while covers last, spread over
// the list so that the first cards drawn show some.
function csv(rows, covers) {
  const header = BOOK_HEADER.replace('\r\n', ',cover\r\n');
  return (
    header +
    rows
      .map(
        (row, index) =>
          `${row.title},${row.author},${row.year},${row.rating},${row.day},${row.recommendedBy},id${index},${row.logPath},${coverOf(index, covers) ?? ''}\r\n`,
      )
      .join('')
  );
}

function coverOf(index, covers) {
  return index % 5 === 0 && index / 5 < covers ? `covers/bench-${index}.png` : null;
}

// One small image for every cover, each its own file as the data server keeps them.
function coverFiles(rows, covers) {
  const image = solidPng(60, 90, [0x9e, 0x6b, 0x7a]);
  return Object.fromEntries(
    rows.flatMap((row, index) => {
      const cover = coverOf(index, covers);
      return cover ? [[cover, image]] : [];
    }),
  );
}

// Each book's log as the page writes it.
function logFiles(rows) {
  const log = (row) =>
    `# ${row.title} – ${row.author}\n- Finished: ${row.day}\n- Rating: ${row.rating}/5\n\n## Notes\n${row.notes}\n\n` +
    `## Reaction\n${row.reaction}`;
  return Object.fromEntries(rows.map((row) => [row.logPath, log(row)]));
}

// How many books the search finds for `needle`, by the page's rule: title, author, recommended
// by, notes and reaction.
function matches(rows, needle) {
  return rows.filter((row) =>
    [row.title, row.author, row.recommendedBy, row.notes, row.reaction].join('\n').toLowerCase().includes(needle),
  ).length;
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

async function measureRun(browser, url, count, searchCounts) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  try {
    await context.addInitScript(installRecorder);
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.__loaded > 0, null, { timeout: 30000 });
    const load = await page.evaluate(() => window.__loaded);
    const cards = await page.locator('.media-card').count();
    const covered = await page.locator('.media-card img.card-cover').count();

    await page.click('.nav-item:has-text("Calendar")');
    const pageSwitch = await timed(
      page,
      { eventType: 'click', selector: '.results-count', text: `${count} books` },
      () => page.click('.nav-item:has-text("Books")'),
    );
    await page.waitForTimeout(500);

    await page.focus('.search-input');
    const keystrokes = [];
    for (const [index, key] of SEARCH_KEYS.entries()) {
      const text = `${searchCounts[index]} books`;
      keystrokes.push(
        await timed(page, { eventType: 'keydown', selector: '.results-count', text }, () => page.keyboard.press(key)),
      );
    }
    await page.fill('.search-input', '');
    await page.waitForTimeout(300);

    const table = await timed(page, { eventType: 'click', selector: '.media-table th.sorted', text: 'Finished▼' }, () =>
      page.click('.view-toggle button:has-text("☰")'),
    );
    return { load, cards, covered, pageSwitch, firstKey: keystrokes[0], secondKey: keystrokes[1], table };
  } finally {
    await context.close();
  }
}

const ms = (value) => `${value.toFixed(1)} ms`;

async function main() {
  const { values } = parseArgs({
    options: {
      runs: { type: 'string', default: '10' },
      books: { type: 'string', default: '5000' },
      covers: { type: 'string', default: '1000' },
    },
  });
  const runs = Number(values.runs);
  const rows = bookRows(Number(values.books));
  const covers = Math.min(Number(values.covers), Math.ceil(rows.length / 5));
  const typed = SEARCH_KEYS.map((key, index) => SEARCH_KEYS.slice(0, index + 1).join(''));
  const searchCounts = typed.map((needle) => matches(rows, needle));

  const server = await startJournalServer({
    files: {
      'books.csv': csv(rows, covers),
      'movies.csv': MOVIE_HEADER,
      '.env': 'USER_NAME=Bench\n',
      ...logFiles(rows),
      ...coverFiles(rows, covers),
    },
  });
  const browser = await launchBrowser();
  const results = [];
  try {
    await measureRun(browser, server.url, rows.length, searchCounts);
    for (let run = 0; run < runs; run += 1)
      results.push(await measureRun(browser, server.url, rows.length, searchCounts));
  } finally {
    await browser.close();
    await server.stop();
  }

  const line = (label, key, target) => {
    const { median, min, max } = summary(results.map((result) => result[key]));
    const verdict = target === undefined ? '' : ` | <= ${target} ms: ${median <= target ? 'met' : 'MISSED'}`;
    return `| ${label} | ${ms(median)} | ${ms(min)} | ${ms(max)}${verdict} |`;
  };
  console.log(
    `# Books page with ${rows.length} books, their logs and ${covers} covers (${runs} runs, a new browser context each)`,
  );
  console.log(`machine: ${cpus()[0].model}, ${availableParallelism()} cores, load ${loadavg()[0].toFixed(2)}`);
  console.log('');
  console.log('| Step | median | min | max | target |');
  console.log('|---|---|---|---|---|');
  console.log(line(`page load to the first grid (fetch and parse of ${rows.length} rows and logs included)`, 'load'));
  console.log(line('first render of the Books page (switch from Calendar)', 'pageSwitch', TARGETS.pageSwitch));
  const keystroke = (index, key, what) =>
    line(`${what} keystroke ("${typed[index]}", ${searchCounts[index]} matches) until the grid shows it`, key, TARGETS.keystroke);
  console.log(keystroke(0, 'firstKey', 'first'));
  console.log(keystroke(1, 'secondKey', 'second'));
  console.log(line('switch to the table view', 'table'));
  console.log('');
  console.log(
    `cards drawn at first: ${results[0].cards} of ${rows.length}, ${results[0].covered} with a cover; the rest as the page scrolls near them`,
  );
}

main().catch((error) => {
  console.error(`collection benchmark failed: ${error.message}`);
  process.exit(1);
});
