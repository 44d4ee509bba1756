import { readJson, requestJournal, runSetup } from '../lib/api.js';
import { withNumericRatings } from '../lib/ratings.js';

// The onboarding completion handler: set up the folder, show the frame, then load the new
// folder's journal as it is (an empty list stays empty: no samples).
export function createSetupCompletion(state) {
  return async (name, path) => {
    try {
      const answer = await runSetup(name, path);
      if (!answer.ok) throw new Error('Setup failed');
      state.setUserName(name);
      state.setDataPath(path);
      state.setOnboarded(true);

      const answers = await requestJournal(['books', 'movies', 'logs']);
      const books = await readJson(answers.books);
      if (books) state.setBooks(withNumericRatings(books));
      const movies = await readJson(answers.movies);
      if (movies) state.setMovies(withNumericRatings(movies));
      const logs = await readJson(answers.logs);
      if (logs) state.setLogs(logs);
    } catch (error) {
      console.error('Setup error:', error);
    }
  };
}
