// An import file read into candidates for the journal: which service's export it is, what each
// row becomes, which rows can't be taken and why, and what the user must know. Nothing is stored
// here; a file that can't be read throws an Error whose message is for the user.
import { readCsvTable, readZippedCsvRows, requireColumns } from './csvTable.js';
import { csvCandidates } from './csvCandidates.js';
import { readFileText } from './fileText.js';
import { GOODREADS_LIBRARY } from './goodreadsLibrary.js';
import { GOODREADS_REVIEWS, goodreadsReviews } from './goodreadsReviews.js';
import { IMDB_RATINGS } from './imdbRatings.js';
import { IMPORT_LIMIT_BYTES, IMPORT_LIMIT_TEXT } from './importLimit.js';
import { LETTERBOXD_EXPORT, LETTERBOXD_FILES, letterboxdCandidates, letterboxdFileOf } from './letterboxdExport.js';
import { LETTERBOXD_IMPORT_FORMAT } from './letterboxdImportFormat.js';
import { QUILLORA_BACKUP, backupFromJournalZip, backupFromJson, isJournalFile, isJournalZip } from './quilloraBackup.js';
import { STORYGRAPH } from './storygraph.js';
import { readZipFiles } from './zipFiles.js';

// The CSV exports, each told by any one of its signature columns, tried in this order.
const CSV_FORMATS = [GOODREADS_LIBRARY, STORYGRAPH, LETTERBOXD_EXPORT, LETTERBOXD_IMPORT_FORMAT, IMDB_RATINGS];

const EXPECTED =
  'a Goodreads library export or review.json, a StoryGraph export, a Letterboxd export (.zip or its CSV files), ' +
  'an IMDb ratings export, or a Quillora backup (.json or journal .zip)';

const ZIP_SIGNATURE = [0x50, 0x4b, 0x03, 0x04];
const EMPTY_ZIP_SIGNATURE = [0x50, 0x4b, 0x05, 0x06];

const startsWith = (bytes, signature) => signature.every((byte, index) => bytes[index] === byte);

function result(format, { books = [], movies = [], skipped, notices }) {
  const kinds = format.kinds ?? [format.kind];
  return { format: format.format, label: format.label, kinds, books, movies, skipped, notices };
}

function singleKind(format, read) {
  return result(format, { ...read, [format.kind === 'book' ? 'books' : 'movies']: read.candidates });
}

function letterboxdTables(files, fileName, notices) {
  return Object.entries(LETTERBOXD_FILES)
    .filter(([file]) => files[file])
    .map(([file, columns]) => ({
      fileName: file,
      rows: readZippedCsvRows(files[file], `${fileName}/${file}`, columns, `Letterboxd ${file}`, notices),
    }));
}

// The notices of reading the file's bytes first, then those of its rows.
function withNotices(read, notices) {
  return { ...read, notices: [...notices, ...read.notices] };
}

async function readZipImport(fileName, bytes) {
  // The tables and logs of a journal, and the files of a Letterboxd export at the zip's top.
  const wanted = (name) => isJournalFile(name) || Object.hasOwn(LETTERBOXD_FILES, name);
  const { files, names } = await readZipFiles(bytes, fileName, wanted);
  if (isJournalZip(names)) return result(QUILLORA_BACKUP, backupFromJournalZip(files, names, fileName));
  if (!Object.keys(LETTERBOXD_FILES).some((file) => names.includes(file))) {
    throw new Error(
      `"${fileName}" is neither a Letterboxd export (diary.csv, watched.csv, ...) nor a Quillora journal (books.csv, movies.csv, logs/)`,
    );
  }
  const notices = [];
  const read = letterboxdCandidates(letterboxdTables(files, fileName, notices));
  return singleKind(LETTERBOXD_EXPORT, withNotices(read, notices));
}

function readCsvImport(fileName, text, notices) {
  const table = readCsvTable(text, fileName);
  const format = CSV_FORMATS.find(({ signature }) => signature.some((column) => table.fields.includes(column)));
  if (!format) throw new Error(`"${fileName}" is not an export Quillora can import: expected ${EXPECTED}`);
  if (format === LETTERBOXD_EXPORT) {
    const letterboxdFile = letterboxdFileOf(fileName, table.fields);
    requireColumns(table.fields, LETTERBOXD_FILES[letterboxdFile], fileName, `Letterboxd ${letterboxdFile}`);
    const read = letterboxdCandidates([{ fileName: letterboxdFile, rows: table.rows }]);
    return singleKind(format, withNotices(read, notices));
  }
  requireColumns(table.fields, format.columns, fileName, format.label);
  const read = csvCandidates(table, format);
  return singleKind(format, withNotices(read, notices));
}

function readTextImport(fileName, bytes) {
  const notices = [];
  const text = readFileText(bytes, fileName, notices);
  if (text.trim() === '') throw new Error(`"${fileName}" is empty`);
  // A backup is one JSON object; Goodreads' review.json is a list.
  if (/^\s*\[/.test(text)) return singleKind(GOODREADS_REVIEWS, withNotices(goodreadsReviews(text, fileName), notices));
  if (/^\s*\{/.test(text)) {
    const read = backupFromJson(text, fileName);
    return result(QUILLORA_BACKUP, withNotices(read, notices));
  }
  return readCsvImport(fileName, text, notices);
}

// { format, label, kinds, books, movies, skipped, notices } of the file `name` with the given
// bytes (a Uint8Array): books and movies are candidates { entry, notes, source }, where
// `source` is the row (or, in a backup document, the list position) the entry came from; a
// backup's candidates also carry their whole `log` and the `logPath` it was stored under.
export async function readImportFile({ name, bytes }) {
  if (bytes.length > IMPORT_LIMIT_BYTES) {
    throw new Error(`"${name}" is larger than ${IMPORT_LIMIT_TEXT}, the most an import reads`);
  }
  if (bytes.length === 0) throw new Error(`"${name}" is empty`);
  const isZip = startsWith(bytes, ZIP_SIGNATURE) || startsWith(bytes, EMPTY_ZIP_SIGNATURE);
  const parsed = isZip ? await readZipImport(name, bytes) : readTextImport(name, bytes);
  if (parsed.books.length + parsed.movies.length + parsed.skipped.length === 0) {
    throw new Error(`"${name}" is a ${parsed.label} that holds no entries`);
  }
  return parsed;
}
