// A CSV file as a header and its rows, read by papaparse: quoted cells with commas, quotes and
// line breaks, CR LF or LF, and blank lines (also those of empty or blank cells) skipped.
import Papa from 'papaparse';
import { readFileText } from './fileText.js';

// A quote that is never closed swallows the rest of the file, so the file is refused rather
// than read as one giant cell. Rows of another length than the header are read as far as they go.
const FATAL_ERRORS = new Set(['MissingQuotes', 'InvalidQuotes']);

const hasText = (values) => values.some((value) => value.trim() !== '');

// { fields, rows }: the header's names (trimmed), and each row as { row, cells } where `row` is
// the number a spreadsheet shows it under (the header is row 1) and `cells` maps every header
// name to its text ('' where the row is short).
export function readCsvTable(text, fileName) {
  // Papaparse's 'greedy' mode joins every row into a string to find the blank ones; a row of
  // empty cells is found here at the cost of its first cell that holds text.
  const { data: lines, errors } = Papa.parse(text, { skipEmptyLines: true });
  const fatal = errors.find((error) => FATAL_ERRORS.has(error.code));
  if (fatal) throw new Error(`"${fileName}" is not readable CSV: ${fatal.message} in row ${fatal.row + 1}`);
  const data = lines.filter(hasText);
  if (data.length === 0) throw new Error(`"${fileName}" is empty`);
  const fields = data[0].map((name) => name.trim());
  const rows = new Array(data.length - 1);
  for (let index = 1; index < data.length; index += 1) {
    const values = data[index];
    const cells = {};
    for (let column = 0; column < fields.length; column += 1) cells[fields[column]] = values[column] ?? '';
    rows[index - 1] = { row: index + 1, cells };
  }
  return { fields, rows };
}

// Throws unless every one of `columns` is in `fields`, naming those that are not.
export function requireColumns(fields, columns, fileName, label) {
  const present = new Set(fields);
  const missing = columns.filter((column) => !present.has(column));
  if (missing.length > 0) {
    const names = missing.map((column) => `"${column}"`).join(', ');
    throw new Error(`"${fileName}" looks like a ${label} but lacks the column${missing.length > 1 ? 's' : ''} ${names}`);
  }
}

// The rows of a CSV file inside a zip, which must have `columns`; a file with no text at all
// has none. `fileName` names the file for the user (e.g. "export.zip/diary.csv").
export function readZippedCsvRows(bytes, fileName, columns, label, notices) {
  const text = readFileText(bytes, fileName, notices);
  if (text.trim() === '') return [];
  const table = readCsvTable(text, fileName);
  requireColumns(table.fields, columns, fileName, label);
  return table.rows;
}
