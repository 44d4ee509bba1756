// The largest file an import reads, and the most a zip may unpack to: far above any journal or
// service export, low enough that the page never holds gigabytes.
export const IMPORT_LIMIT_BYTES = 100 * 1024 * 1024;
export const IMPORT_LIMIT_TEXT = '100 MB';
