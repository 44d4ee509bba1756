// The text of an imported file. Exports are UTF-8, but a file saved again by a spreadsheet on
// Windows is often Windows-1252; bytes that are not valid UTF-8 are read that way rather than
// turned into replacement characters, and the user is told.
const utf8 = new TextDecoder('utf-8', { fatal: true });
const windows1252 = new TextDecoder('windows-1252');

// The text of `bytes` without a UTF-8 byte order mark; a notice joins `notices` when the bytes
// were read as Windows-1252.
export function readFileText(bytes, fileName, notices) {
  try {
    return utf8.decode(bytes);
  } catch {
    notices.push(`"${fileName}" is not UTF-8 text; it was read as Windows-1252`);
    return windows1252.decode(bytes);
  }
}
