// Measures an import in Node as the Settings page runs it before its preview: readImportFile on a
// generated Goodreads library export (every row with ISBNs, one in two with a review, some rows
// repeated), then planImport in append mode against a journal that already holds books, logs
// and some of the same titles. The plan's target: well under 200 ms for 10,000 rows.
// Usage: node bench/frontend/import_plan.mjs [--rows N] [--stored N] [--runs N]
import { availableParallelism, cpus, loadavg } from 'node:os';
import { parseArgs } from 'node:util';
import { planImport } from '../../frontend/src/lib/imports/planImport.js';
import { readImportFile } from '../../frontend/src/lib/imports/readImportFile.js';
import { AUTHORS, goodreadsExport, titleOf } from './import_files_data.mjs';
import { summary } from './figures.mjs';

const PLAN_TARGET_MS = 200;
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
