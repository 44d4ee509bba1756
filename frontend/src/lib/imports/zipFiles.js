// The files of a zip, read with fflate. A zip holding a path that leaves its folder (an absolute
// path, a drive letter, a ".." part) is refused whole: whoever made it did not make an export.
// fflate is loaded at the first zip: its tables take tens of milliseconds to build as the page
// starts in WebKit.
import { IMPORT_LIMIT_BYTES, IMPORT_LIMIT_TEXT } from './importLimit.js';

function leavesItsFolder(name) {
  return /^[\\/]/.test(name) || /^[A-Za-z]:/.test(name) || name.split(/[\\/]/).includes('..');
}

function unzipExplained(unzipSync, bytes, fileName, filter) {
  try {
    return unzipSync(bytes, { filter });
  } catch (error) {
    throw new Error(`"${fileName}" is not a zip that can be read: ${error.message}`);
  }
}

// { files, names }: the files whose name `wanted(name)` accepts, as name -> bytes, and the
// names of every file the zip holds (folders are not files). Only the central directory is
// read until every name has been checked.
export async function readZipFiles(bytes, fileName, wanted) {
  const { unzipSync } = await import('fflate');
  const entries = [];
  unzipExplained(unzipSync, bytes, fileName, (entry) => {
    entries.push(entry);
    return false;
  });
  const escaping = entries.find(({ name }) => leavesItsFolder(name));
  if (escaping) throw new Error(`"${fileName}" holds "${escaping.name}", a path that leaves the zip's folder`);
  const files = entries.filter(({ name }) => !name.endsWith('/'));
  const chosen = files.filter(({ name }) => wanted(name));
  const unpacked = chosen.reduce((sum, entry) => sum + entry.originalSize, 0);
  if (unpacked > IMPORT_LIMIT_BYTES) {
    throw new Error(`"${fileName}" unpacks to more than ${IMPORT_LIMIT_TEXT}, the most an import reads`);
  }
  const chosenNames = new Set(chosen.map(({ name }) => name));
  return {
    files: unzipExplained(unzipSync, bytes, fileName, ({ name }) => chosenNames.has(name)),
    names: files.map(({ name }) => name),
  };
}
