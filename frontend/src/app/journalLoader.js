// The page's one way to load the journal into the shared state: exactly what the data server
// holds (samples are drawn in its place by shownJournal, never stored in the state).
import { requestJournal } from '../lib/api.js';
import { JOURNAL_PARTS, readJournal } from '../lib/journal.js';

// Shows the parts `journal` holds; a part it lacks keeps what the page shows.
export function showJournal(journal, { setBooks, setMovies, setLogs }) {
  if (journal.books) setBooks(journal.books);
  if (journal.movies) setMovies(journal.movies);
  if (journal.logs) setLogs(journal.logs);
}

// Loads the named parts again and shows them all at once. Rejects when a request gets no answer
// or an answer isn't JSON; nothing changes then.
export async function reloadJournal(state, { parts = JOURNAL_PARTS } = {}) {
  showJournal(await readJournal(await requestJournal(parts)), state);
}

// Shows a folder the user has just set up as it is, now and at every later reload.
export function reloadSetUpFolder(state) {
  state.setSamplesAllowed(false);
  return reloadJournal(state);
}
