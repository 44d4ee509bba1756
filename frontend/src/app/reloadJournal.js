import { readJson, requestJournal } from '../lib/api.js';
import { withNumericRatings } from '../lib/ratings.js';

// Loads the current data folder's books, movies and logs as they are (an empty list stays
// empty: no samples); a part whose request was refused keeps its content. Rejects when a
// request gets no answer or an answer isn't JSON.
export async function reloadJournal({ setBooks, setMovies, setLogs }) {
  const answers = await requestJournal(['books', 'movies', 'logs']);
  const books = await readJson(answers.books);
  if (books) setBooks(withNumericRatings(books));
  const movies = await readJson(answers.movies);
  if (movies) setMovies(withNumericRatings(movies));
  const logs = await readJson(answers.logs);
  if (logs) setLogs(logs);
}
