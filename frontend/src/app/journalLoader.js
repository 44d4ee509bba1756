// The page's one way to load the journal into the shared state: what the data server holds,
// with samples where shownJournal puts them.
import { requestJournal } from '../lib/api.js';
import { JOURNAL_PARTS, readJournal, shownJournal } from '../lib/journal.js';

// The journal to show from the answers of requestJournal; rejects when an answer isn't JSON.
export async function loadJournal(answers, { samplesAllowed }) {
  return shownJournal(await readJournal(answers), { samplesAllowed });
}

// Shows the parts `journal` holds; a part it lacks keeps what the page shows.
export function showJournal(journal, { setBooks, setMovies, setLogs }) {
  if (journal.books) setBooks(journal.books);
  if (journal.movies) setMovies(journal.movies);
  if (journal.logs) setLogs(journal.logs);
}

// Loads the named parts again and shows them all at once. Rejects when a request gets no answer
// or an answer isn't JSON; nothing changes then.
export async function reloadJournal(state, { parts = JOURNAL_PARTS, samplesAllowed }) {
  showJournal(await loadJournal(await requestJournal(parts), { samplesAllowed }), state);
}

// Shows a folder the user has just set up as it is, now and at every later reload.
export function reloadSetUpFolder(state) {
  state.setSamplesAllowed(false);
  return reloadJournal(state, { samplesAllowed: false });
}
