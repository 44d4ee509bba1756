// The journal as the data server holds it, and as the page shows it.
import { readJson } from './api.js';
import { withNumericRatings } from './ratings.js';
import { SAMPLE_BOOKS, SAMPLE_LOGS, SAMPLE_MOVIES } from './samples.js';

export const JOURNAL_PARTS = ['books', 'movies', 'logs'];

const SAMPLES = { books: SAMPLE_BOOKS, movies: SAMPLE_MOVIES, logs: SAMPLE_LOGS };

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

function isEmpty(stored) {
  return Object.keys(stored).length === 0;
}

// The one rule for samples: while `samplesAllowed`, an empty list or log set is shown as its
// samples, so a new journal shows what the page does. App allows them for the journal found at
// start and takes them away once the user sets up a folder, whose journal is shown as it is.
export function shownJournal(stored, { samplesAllowed }) {
  return Object.fromEntries(
    Object.entries(stored).map(([part, value]) => [part, samplesAllowed && isEmpty(value) ? SAMPLES[part] : value]),
  );
}
