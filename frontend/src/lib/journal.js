// The journal as the data server holds it, and as the page shows it.
import { readJson } from './api.js';
import { withNumericRatings } from './ratings.js';
import { SAMPLE_BOOKS, SAMPLE_LOGS, SAMPLE_MOVIES } from './samples.js';

export const JOURNAL_PARTS = ['books', 'movies', 'logs'];

// Reads the journal parts among `answers` (by part name, as requestJournal gives them) with the
// ratings made numeric. A refused part is left out, so the page keeps what it shows of it;
// an answer that isn't JSON rejects.
export async function readJournal(answers) {
  const journal = {};
  for (const part of JOURNAL_PARTS.filter((name) => name in answers)) {
    const stored = await readJson(answers[part]);
    if (stored) journal[part] = part === 'logs' ? stored : withNumericRatings(stored);
  }
  return journal;
}

const asSample = (entry) => ({ ...entry, sample: true });
const SAMPLE_JOURNAL = {
  books: SAMPLE_BOOKS.map(asSample),
  movies: SAMPLE_MOVIES.map(asSample),
  logs: SAMPLE_LOGS,
  samples: true,
};

// The one rule for samples, applied where the journal is drawn: while `samplesAllowed` and both
// tables are empty, the page shows the sample journal, each entry marked `sample: true`;
// otherwise the journal as stored. The shared state holds only what the server stores, so no
// write, prompt, backup or statistic can take a sample for the user's own entry. App allows
// samples for the journal found at start and takes them away once the user sets up a folder.
export function shownJournal({ books, movies, logs }, { samplesAllowed }) {
  if (samplesAllowed && books.length === 0 && movies.length === 0) return SAMPLE_JOURNAL;
  return { books, movies, logs, samples: false };
}
