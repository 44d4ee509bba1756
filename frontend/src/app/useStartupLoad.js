import { useEffect, useState } from 'react';
import { readJson, requestJournal } from '../lib/api.js';
import { withNumericRatings } from '../lib/ratings.js';
import { SAMPLE_BOOKS, SAMPLE_LOGS, SAMPLE_MOVIES } from '../lib/samples.js';

export const STARTUP_PARTS = ['books', 'movies', 'config', 'logs'];

// Reads the answers in the fixed order books, films, settings, logs. The changes are
// collected and applied together at the end, also after an error, so the screen changes once.
async function readStartupAnswers(answers, progress, state) {
  const { updates } = progress;
  const books = await readJson(answers.books);
  if (books) updates.push(() => state.setBooks(books.length ? withNumericRatings(books) : SAMPLE_BOOKS));

  const movies = await readJson(answers.movies);
  if (movies) updates.push(() => state.setMovies(movies.length ? withNumericRatings(movies) : SAMPLE_MOVIES));

  const config = await readJson(answers.config);
  updates.push(() => applySettings(config, state));
  progress.settingsRead = true;

  const logs = await readJson(answers.logs);
  if (logs) updates.push(() => state.setLogs(Object.keys(logs).length ? logs : SAMPLE_LOGS));
}

// Non-empty stored values replace those from web storage; a stored user name means onboarded.
function applySettings(config, state) {
  if (!config) {
    state.setOnboarded(false);
    return;
  }
  if (config.ANTHROPIC_API_KEY) state.setAnthropicKey(config.ANTHROPIC_API_KEY);
  if (config.GEMINI_API_KEY) state.setGeminiKey(config.GEMINI_API_KEY);
  if (config.TMDB_API_KEY) state.setTmdbKey(config.TMDB_API_KEY);
  if (config.AI_PROVIDER) state.setAiProvider(config.AI_PROVIDER);
  if (!config.USER_NAME) {
    state.setOnboarded(false);
    return;
  }
  state.setUserName(config.USER_NAME);
  if (config.DATA_PATH) state.setDataPath(config.DATA_PATH);
  state.setOnboarded(true);
}

// Loads the journal and settings when App first appears, from `firstAnswers` when the requests
// were sent already. `unreachable` is set when the load failed before the settings were read,
// so nothing decides between onboarding and the frame; `retry` loads again.
export function useStartupLoad(state, firstAnswers) {
  const [attempt, setAttempt] = useState(0);
  const [unreachable, setUnreachable] = useState(false);

  useEffect(() => {
    const progress = { updates: [], settingsRead: false };
    const load = async () => {
      try {
        const answers = await (attempt === 0 && firstAnswers ? firstAnswers : requestJournal(STARTUP_PARTS));
        await readStartupAnswers(answers, progress, state);
      } catch (error) {
        console.error('Failed to fetch data:', error);
        if (!progress.settingsRead) setUnreachable(true);
      }
      progress.updates.forEach((update) => update());
      state.setDataLoaded(true);
    };
    load();
  }, [attempt]);

  const retry = () => {
    setUnreachable(false);
    setAttempt((count) => count + 1);
  };
  return { unreachable, retry };
}
