// Quillora's own backups: the JSON document Settings offers ({ books, movies, logs }) and the
// journal zip (books.csv, movies.csv, logs/**). Entries keep everything the journal stored of
// them but their id and log path, which the import gives anew; each carries its whole log.
import { countText } from '../countText.js';
import { storedFields, TABLE_OF_TYPE } from '../entryFields.js';
import { ENTRY_KINDS } from '../entryKinds.js';
import { parseNotesFromLog } from '../entryLogs.js';
import { readRating } from '../ratings.js';
import { cellText, yearFromCell } from './cellValues.js';
import { readZippedCsvRows } from './csvTable.js';
import { readFileText } from './fileText.js';
import { isbn13FromCell } from './isbn.js';
import { journalEntry } from './journalEntry.js';
import { decodeTags } from '../tags.js';

export const QUILLORA_BACKUP = { format: 'quillora', label: 'Quillora backup', kinds: ['book', 'movie'] };

const LISTS = { book: TABLE_OF_TYPE.book.part, movie: TABLE_OF_TYPE.movie.part };
const TABLE_FILES = { book: TABLE_OF_TYPE.book.file, movie: TABLE_OF_TYPE.movie.file };
const LOG_FOLDER = 'logs/';
// What the import gives anew.
const GIVEN_FIELDS = new Set(['id', 'summary_path']);

// The entry with every other stored field of its kind that the row fills, as its text, so that
// a field the rules above do not name (a film's ISBN) comes across too.
function withOtherFields(type, entry, row) {
  const others = storedFields(type).filter(
    (field) => !GIVEN_FIELDS.has(field) && !Object.hasOwn(entry, field) && cellText(row[field]) !== '',
  );
  if (others.length === 0) return entry;
  return { ...entry, ...Object.fromEntries(others.map((field) => [field, cellText(row[field])])) };
}

// A rating the kind's scale does not hold ("4.3", "7" for a book) skips the entry with its
// reason rather than being stored as another; "0" is how the journal writes "not rated".
function backupCandidate(type, row, logs, source) {
  const kind = ENTRY_KINDS[type];
  const { rating, problem } = readRating(row.my_rating, kind, '0');
  if (problem) return { problem };
  const named = journalEntry(type, {
    title: cellText(row.title),
    creator: cellText(row[kind.creatorField]),
    year: yearFromCell(row.year),
    rating,
    date: cellText(row[kind.dateField]),
    recommendedBy: cellText(row.recommended_by),
    status: cellText(row.status),
    cover: cellText(row.cover),
    isbn: isbn13FromCell(row.isbn) || cellText(row.isbn),
    tags: decodeTags(row.tags),
  });
  const entry = withOtherFields(type, named, row);
  const logPath = cellText(row.summary_path);
  if (!logPath || !Object.hasOwn(logs, logPath)) return { entry, notes: '', source };
  const log = String(logs[logPath]);
  return { entry, notes: parseNotesFromLog(log), log, logPath, source };
}

// { books, movies, skipped } of the rows of each kind, given as [{ row, cells }]; `where` names
// a kind's list or file in a skipped row's reason.
function backupCandidates(rowsByKind, logs, where) {
  const read = { books: [], movies: [], skipped: [] };
  for (const [type, rows] of Object.entries(rowsByKind)) {
    for (const { row, cells } of rows) {
      const candidate = backupCandidate(type, cells, logs, row);
      if (candidate.problem) read.skipped.push({ row, reason: `${where[type]}: ${candidate.problem}` });
      else if (candidate.entry.title === '') read.skipped.push({ row, reason: `${where[type]}: the entry has no title` });
      else read[LISTS[type]].push(candidate);
    }
  }
  return read;
}

export const isPlainObject = (value) => typeof value === 'object' && value !== null && !Array.isArray(value);

// The backup document's text.
export function backupFromJson(text, fileName) {
  let document;
  try {
    document = JSON.parse(text);
  } catch (error) {
    throw new Error(`"${fileName}" is not a Quillora backup: it is not JSON (${error.message})`);
  }
  const { books, movies, logs } = isPlainObject(document) ? document : {};
  if (!Array.isArray(books) || !Array.isArray(movies) || !isPlainObject(logs)) {
    throw new Error(
      `"${fileName}" is not a Quillora backup: expected an object with the lists "books" and "movies" and the object "logs"`,
    );
  }
  const numbered = (list) => list.map((cells, index) => ({ row: index + 1, cells: isPlainObject(cells) ? cells : {} }));
  return { ...backupCandidates({ book: numbered(books), movie: numbered(movies) }, logs, LISTS), notices: [] };
}

const isTableFile = (name) => Object.values(TABLE_FILES).includes(name);

// Whether a zip's file names are those of a journal.
export function isJournalZip(names) {
  return names.some((name) => isTableFile(name) || name.startsWith(LOG_FOLDER));
}

// The files of a journal zip that the import reads: its tables and logs.
export function isJournalFile(name) {
  return isTableFile(name) || (name.startsWith(LOG_FOLDER) && name.endsWith('.md'));
}

function journalTableRows(type, files, fileName, notices) {
  const tableFile = TABLE_FILES[type];
  if (!files[tableFile]) return [];
  const columns = ['title', ENTRY_KINDS[type].creatorField];
  return readZippedCsvRows(files[tableFile], `${fileName}/${tableFile}`, columns, 'Quillora table', notices);
}

// The journal zip's candidates from its files (name -> bytes, as readZipFiles gives them) and
// the names of every file it holds. A table the zip lacks is an empty one.
export function backupFromJournalZip(files, names, fileName) {
  const notices = [];
  const logs = {};
  for (const name of Object.keys(files).filter((file) => file.startsWith(LOG_FOLDER))) {
    logs[name] = readFileText(files[name], name, notices);
  }
  const rows = {
    book: journalTableRows('book', files, fileName, notices),
    movie: journalTableRows('movie', files, fileName, notices),
  };
  const covers = names.filter((name) => name.startsWith('covers/')).length;
  if (covers > 0) {
    notices.push(
      `${countText(covers, 'cover')} in the zip not imported: an entry shows its cover only where this journal's covers folder holds it`,
    );
  }
  if (names.includes('.env')) notices.push("The zip's settings (.env) are not imported: API keys stay as they are in Settings");
  return { ...backupCandidates(rows, logs, TABLE_FILES), notices };
}
