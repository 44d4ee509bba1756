// Measures an import in Node as the Settings page runs it before its preview: readImportFile on a
// generated Goodreads library export (every row with ISBNs, one in two with a review, some rows
// repeated), then planImport in append mode against a journal that already holds books, logs
// and some of the same titles. The plan's target: well under 200 ms for 10,000 rows.
// Usage: node bench/frontend/import_plan.mjs [--rows N] [--stored N] [--runs N]
import { availableParallelism, cpus, loadavg } from 'node:os';
import { parseArgs } from 'node:util';
import Papa from 'papaparse';
import { planImport } from '../../frontend/src/lib/imports/planImport.js';
import { readImportFile } from '../../frontend/src/lib/imports/readImportFile.js';

const PLAN_TARGET_MS = 200;
const SHELVES = ['read', 'read', 'read', 'read', 'currently-reading', 'to-read'];
const AUTHORS = ['Ines Duarte', 'Tomas Berg', 'Yuki Mori', 'Olu Adeyemi', 'Sara Quint', 'Lev Orlov', 'Mara Holt'];
const TITLE_WORDS = ['Salt', 'Lantern', 'Orchard', 'Harbour', 'Ember', 'Atlas', 'Meadow', 'Tide', 'Quarry', 'Glass'];

const titleOf = (index) => `${TITLE_WORDS[index % 10]} ${TITLE_WORDS[Math.floor(index / 10) % 10]} ${index}`;

// An ISBN-13 from the number, with its check digit.
function isbnOf(index) {
  const twelve = `978${String(index).padStart(9, '0')}`;
  let sum = 0;
  for (let at = 0; at < 12; at += 1) sum += Number(twelve[at]) * (at % 2 === 0 ? 1 : 3);
  return twelve + ((10 - (sum % 10)) % 10);
}

function goodreadsExport(rows) {
  const data = Array.from({ length: rows }, (_, row) => {
    // One row in fifty repeats the row before it, as a book on two shelves does.
    const index = row % 50 === 49 ? row - 1 : row;
    const shelf = SHELVES[index % SHELVES.length];
    return {
      'Book Id': String(index + 1),
      Title: titleOf(index),
      Author: AUTHORS[index % AUTHORS.length],
      ISBN: '=""',
      ISBN13: `="${isbnOf(index)}"`,
      'My Rating': String(index % 6),
      'Year Published': String(1900 + (index % 125)),
      'Original Publication Year': '',
      'Date Read': shelf === 'read' ? `20${10 + (index % 15)}/0${1 + (index % 9)}/1${index % 10}` : '',
      'Date Added': '2024/01/01',
      'Exclusive Shelf': shelf,
      'My Review': index % 2 === 0 ? `Review of ${titleOf(index)}.<br/><br/>It stayed with me, "quoted", long after.` : '',
      'Private Notes': '',
      'Read Count': '1',
    };
  });
  return new TextEncoder().encode(Papa.unparse(data));
}

// A journal of `count` books whose first tenth are also in the export, each with a log.
function storedJournal(count) {
  const books = Array.from({ length: count }, (_, index) => {
    const exported = index < count / 10;
    const title = exported ? titleOf(index * 7) : `Stored book ${index}`;
    return {
      title,
      author: exported ? AUTHORS[(index * 7) % AUTHORS.length] : 'Someone',
      year: exported ? 1900 + ((index * 7) % 125) : 2000,
      my_rating: 4,
      date_finished: '2024-01-01',
      recommended_by: '',
      id: String(index + 1),
      summary_path: `logs/books/stored_${index}.md`,
    };
  });
  const logs = Object.fromEntries(books.map((book) => [book.summary_path, `# ${book.title}\n\n## Notes\nx\n\n## Reaction\ny`]));
  return { books, movies: [], logs };
}

function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return { median: sorted[Math.floor(sorted.length / 2)], min: sorted[0], max: sorted[sorted.length - 1] };
}

const ms = (value) => `${value.toFixed(1)} ms`;

function main() {
  const { values } = parseArgs({
    options: {
      rows: { type: 'string', default: '10000' },
      stored: { type: 'string', default: '5000' },
      runs: { type: 'string', default: '15' },
    },
  });
  const rows = Number(values.rows);
  const runs = Number(values.runs);
  const bytes = goodreadsExport(rows);
  const stored = storedJournal(Number(values.stored));
  // Wall time, and the process's CPU time, which a machine busy with other work inflates less.
  const times = { read: [], plan: [] };
  const cpuTimes = { read: [], plan: [] };
  let plan;
  for (let run = 0; run <= runs; run += 1) {
    const start = performance.now();
    const startCpu = process.cpuUsage();
    const parsed = readImportFile({ name: 'goodreads_library_export.csv', bytes });
    const read = performance.now();
    const readCpu = process.cpuUsage(startCpu);
    plan = planImport({ parsed, stored, mode: 'append' });
    const planned = performance.now();
    const planCpu = process.cpuUsage(startCpu);
    if (run > 0) {
      times.read.push(read - start);
      times.plan.push(planned - read);
      cpuTimes.read.push(readCpu.user / 1000);
      cpuTimes.plan.push((planCpu.user - readCpu.user) / 1000);
    }
  }
  console.log(`# Import of a Goodreads export: ${rows} rows (${(bytes.length / 1024 / 1024).toFixed(1)} MB) into ${values.stored} stored books`);
  console.log(`${availableParallelism()} cores (${cpus()[0].model}), load ${loadavg()[0].toFixed(2)}, ${runs} runs after one warm-up\n`);
  console.log('| step | median | min | max | CPU median | CPU min |');
  console.log('|---|---|---|---|---|---|');
  for (const [step, list] of Object.entries(times)) {
    const { median, min, max } = summary(list);
    const cpu = summary(cpuTimes[step]);
    const name = step === 'read' ? 'readImportFile' : 'planImport';
    console.log(`| ${name} | ${ms(median)} | ${ms(min)} | ${ms(max)} | ${ms(cpu.median)} | ${ms(cpu.min)} |`);
  }
  const { added, alreadyStored } = plan.counts.book;
  console.log(`\nadded ${added}, already stored ${alreadyStored}, skipped ${plan.skipped.length}, logs ${plan.logs.length}`);
  const planMedian = summary(times.plan).median;
  console.log(`planImport target: under ${PLAN_TARGET_MS} ms (${planMedian < PLAN_TARGET_MS ? 'met' : 'MISSED'})`);
}

main();
