// What an import will store, worked out before anything is stored: each touched table whole,
// the logs to write, and the counts, reasons and first entries the preview shows.
import { ENTRY_KINDS } from '../entryKinds.js';
import { composeLog, logPathReserver } from '../entryLogs.js';
import { firstFreeId } from '../entryIds.js';
import { EntryIndex, matchKeys } from './entryMatch.js';
import { TABLE_OF_TYPE } from '../entryFields.js';

const LISTS = { book: TABLE_OF_TYPE.book.part, movie: TABLE_OF_TYPE.movie.part };
const SAMPLE_SIZE = 5;

// Every log path the journal has spoken for: its logs and the paths its entries name.
function usedLogPaths({ books, movies, logs }) {
  const used = new Set(Object.keys(logs));
  for (const entry of [...books, ...movies]) if (entry.summary_path) used.add(entry.summary_path);
  return used;
}

// A backup's own log path, kept where it is one of the kind's log folder and still free, so a
// journal restored elsewhere keeps its file names.
function isOwnFreeLogPath(type, path, used) {
  const folder = ENTRY_KINDS[type].logFolder;
  return (
    typeof path === 'string' &&
    path.startsWith(folder) &&
    path.endsWith('.md') &&
    !/[\\/]/.test(path.slice(folder.length)) &&
    !used.has(path)
  );
}

// A log whose text is composed when it is first read, at store time: the preview of an import of
// thousands of entries needs only their paths.
function composedWhenRead(path, compose) {
  let content;
  return {
    path,
    get content() {
      content ??= compose();
      return content;
    },
  };
}

// The log a new entry gets: a backup's whole log, else its notes in the template with an empty
// reaction (written later); none without either.
function logFor(type, entry, candidate, paths) {
  if (candidate.log !== undefined) {
    const path = isOwnFreeLogPath(type, candidate.logPath, paths.used) ? candidate.logPath : paths.reserve(type, entry.title);
    paths.used.add(path);
    return { path, content: candidate.log };
  }
  if (!candidate.notes) return null;
  return composedWhenRead(paths.reserve(type, entry.title), () => composeLog(type, { notes: candidate.notes, ...entry }, ''));
}

function describe(type, entry) {
  const creator = entry[ENTRY_KINDS[type].creatorField];
  return `"${entry.title}"${creator ? ` by ${creator}` : ''}${entry.year ? ` (${entry.year})` : ''}`;
}

function planKind(plan, type, { candidates, storedList, mode, paths }) {
  const kept = mode === 'replace' ? [] : storedList;
  const storedIndex = new EntryIndex();
  for (const entry of kept) storedIndex.add(matchKeys(type, entry), entry);
  const fileIndex = new EntryIndex();
  const counts = plan.counts[type];
  counts.removed = storedList.length - kept.length;
  let nextId = firstFreeId(kept);
  const added = [];
  for (const candidate of candidates) {
    const keys = matchKeys(type, candidate.entry);
    if (storedIndex.find(keys)) {
      counts.alreadyStored += 1;
      continue;
    }
    const earlier = fileIndex.find(keys);
    if (earlier) {
      plan.skipped.push({ row: candidate.source, reason: `${describe(type, candidate.entry)} repeats row ${earlier.source}` });
      continue;
    }
    fileIndex.add(keys, candidate);
    // The new members first: V8 copies an object into one with more members far faster so.
    const entry = { id: String(nextId), summary_path: '', ...candidate.entry };
    nextId += 1n;
    const log = logFor(type, entry, candidate, paths);
    if (log) {
      entry.summary_path = log.path;
      plan.logs.push(log);
    }
    added.push(entry);
    plan.addedIds[type].push(entry.id);
  }
  counts.added = added.length;
  if (mode === 'replace' || added.length > 0) plan[LISTS[type]] = [...kept, ...added];
  return added;
}

// The plan for `parsed` (readImportFile's result) on the journal `stored` ({ books, movies,
// logs } as the page holds them) in mode 'append' (new entries after the stored ones, those
// already stored left out) or 'replace' (each kind the file holds becomes exactly its entries;
// the other kind is untouched). `books` and `movies` are the whole new tables, or null for a
// table that stays as it is. Each new entry gets the next free id of its table.
export function planImport({ parsed, stored, mode }) {
  if (mode !== 'append' && mode !== 'replace') throw new Error(`Unknown import mode "${mode}": expected "append" or "replace"`);
  const journal = { books: stored.books ?? [], movies: stored.movies ?? [], logs: stored.logs ?? {} };
  const used = usedLogPaths(journal);
  const paths = { used, reserve: logPathReserver(used) };
  const plan = {
    books: null,
    movies: null,
    logs: [],
    counts: {
      book: { added: 0, alreadyStored: 0, removed: 0 },
      movie: { added: 0, alreadyStored: 0, removed: 0 },
    },
    skipped: [...parsed.skipped],
    notices: [...parsed.notices],
    sample: [],
    addedIds: { book: [], movie: [] },
  };
  for (const type of parsed.kinds) {
    const added = planKind(plan, type, {
      candidates: parsed[LISTS[type]],
      storedList: journal[LISTS[type]],
      mode,
      paths,
    });
    const room = SAMPLE_SIZE - plan.sample.length;
    plan.sample.push(...added.slice(0, Math.max(room, 0)).map((entry) => ({ kind: type, entry })));
  }
  return plan;
}
