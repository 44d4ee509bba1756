// Every request the page makes to its data server, at the page's own origin.
import { providerKnowledge, relayOutcome } from './providerStatus.js';

const JOURNAL_PATHS = {
  books: '/api/books',
  movies: '/api/movies',
  config: '/api/config',
  logs: '/api/logs',
  // Whether the data folder is there to use: { path, state: 'open' | 'missing' | 'unchosen' }.
  folder: '/api/data-folder',
};

// Sends the GET requests of the named parts at once and resolves when all have answered,
// with the answers by part name; a request without an answer rejects.
export async function requestJournal(parts) {
  const answers = await Promise.all(parts.map((part) => fetch(JOURNAL_PATHS[part])));
  return Object.fromEntries(parts.map((part, index) => [part, answers[index]]));
}

// The JSON body of a success answer, or null for any other status; a body that isn't JSON
// rejects.
export async function readJson(answer) {
  return answer.ok ? answer.json() : null;
}

function postJson(path, body, { keepalive = false } = {}) {
  return fetch(path, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(body),
    keepalive,
  });
}

// Stores managed settings, e.g. { AI_PROVIDER: 'gemini' }; an empty value clears one. The
// request outlives the page, so that settings sent as the page goes still arrive.
export function saveSettings(settings) {
  return postJson('/api/config', settings, { keepalive: true });
}

// Records the user's name and creates and selects the data folder.
export function runSetup(userName, dataPath) {
  return postJson('/api/setup', { userName, dataPath });
}

// Asks the AI relay: { model, max_tokens, system, messages }; the caller reads the answer. What
// the answer proves about the provider is recorded before the caller sees it.
export async function askRelay(body) {
  const settle = providerKnowledge.relayStarted();
  const answer = await postJson('/api/messages', body);
  try {
    settle(relayOutcome(await answer.clone().json()));
  } catch {
    // An answer that isn't JSON proves nothing about the provider; the caller tells its status.
  }
  return answer;
}

// Makes the stored table of `part` ('books' or 'movies') exactly `rows`, in their order, in
// one request.
export function importTable(part, rows) {
  return postJson(JOURNAL_PATHS[part], { action: 'import', [part]: rows });
}

export function importBooks(books) {
  return importTable('books', books);
}

// Writes many entry logs in one request: [{ path, content }]; a log already at a path is
// replaced.
export function importLogs(logs) {
  return postJson(JOURNAL_PATHS.logs, { action: 'import', logs });
}

// The stream of changes made to the data folder by anything but the data server itself
// (another computer's sync, an editor): a `change` event names the parts to read again.
export function openJournalEvents() {
  return new EventSource('/api/events');
}

// The conflict copies beside the tables and logs, named with their sizes and times: { tables, logs }.
export function listConflicts() {
  return fetch('/api/conflicts');
}

// The same copies with their rows and texts, read for a merge; refused when they are too
// large together.
export function readConflictContents() {
  return postJson('/api/conflicts/contents', {});
}

// Moves the named conflict copies (paths in the data folder) into its "sync-conflicts" folder.
export function settleConflicts(files) {
  return postJson('/api/conflicts/settle', { files });
}

// Copies the tables and logs into a new snapshot; the answer names it.
export function takeSnapshot() {
  return postJson('/api/snapshots', {});
}

// The snapshots, newest first, each with its name and counts.
export function listSnapshots() {
  return fetch('/api/snapshots');
}

// What the data server's start finished or undid of work a killed server left (a restore, a
// bulk import): { notices: [{ outcome: 'completed' | 'undone' | 'failed', text }] }.
export function listStartNotices() {
  return fetch('/api/notices');
}

// Makes the journal what snapshot `name` holds; the answer names the snapshot taken before.
export function restoreSnapshot(name) {
  return postJson('/api/snapshots/restore', { name });
}

// The data folder as a zip; the settings file only when asked for.
export function exportJournal(includeSettings) {
  return postJson('/api/export', { includeSettings });
}

// What a folder holds, without creating anything: { path, exists, books, movies, logs,
// covers, settings, journal }.
export function inspectDataFolder(path) {
  return postJson('/api/data-folder/inspect', { path });
}

// Asks the data server to look for its missing data folder again; the answer is the folder's
// state as at start-up, 'open' once it is back.
export function lookForFolderAgain() {
  return postJson('/api/data-folder/look-again', {});
}

// Switches the data folder to `path`: `mode` 'move', 'copy' or 'open'.
export function switchDataFolder(path, mode, userName) {
  return postJson('/api/data-folder/switch', { path, mode, userName });
}

// What a refused answer says: the `error` member of its body, else its status.
export async function refusalText(answer) {
  try {
    const body = await answer.json();
    if (body && typeof body.error === 'string') return body.error;
  } catch {
    // A body that isn't JSON says nothing more than the status.
  }
  return `status ${answer.status}`;
}

// The JSON body of a success answer; a refusal rejects with the server's reason.
export async function answeredJson(answer) {
  if (!answer.ok) throw new Error(await refusalText(answer));
  return answer.json();
}

// Adds or updates one entry: { book: entry, action } to /api/books, likewise for movies.
export function saveEntry(part, bodyKey, entry, action) {
  return postJson(JOURNAL_PATHS[part], { [bodyKey]: entry, action });
}

// Writes one entry log whole.
export function saveLog(path, content) {
  return postJson(JOURNAL_PATHS.logs, { path, content });
}

// Asks the data server to keep a catalogue's cover or poster: { url }; the answer holds the
// stored image's `path` in the data folder and whether this request stored it (`new`).
export function storeCover(url) {
  return postJson('/api/covers', { url });
}

// Asks the data server to remove a stored cover no entry names: { path }.
export function discardStoredCover(path) {
  return postJson('/api/covers/discard', { path });
}

