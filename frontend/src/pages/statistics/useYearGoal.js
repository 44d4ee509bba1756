import { useEffect, useState } from 'react';
import { useApp } from '../../app/AppContext.js';
import { readJson, refusalText, requestJournal, saveSettings } from '../../lib/api.js';

const NO_GOAL = { book: '', movie: '' };

// The settings file's goal for `year` as texts ({ book, movie }, '' for none), read again when
// another program changed the file: a goal set for another year is no goal for this one.
// `save(goal)` stores it with the year it belongs to.
export function useYearGoal(year) {
  const { addToast, settingsRead } = useApp();
  const [goal, setGoal] = useState(NO_GOAL);

  useEffect(() => {
    let current = true;
    const load = async () => {
      try {
        const config = await readJson((await requestJournal(['config'])).config);
        if (!current || !config) return;
        const ofYear = config.GOAL_YEAR === String(year);
        setGoal(ofYear ? { book: config.BOOK_GOAL ?? '', movie: config.MOVIE_GOAL ?? '' } : NO_GOAL);
      } catch (error) {
        console.error('Failed to read the yearly goal:', error);
      }
    };
    load();
    return () => {
      current = false;
    };
  }, [year, settingsRead]);

  const save = async (wanted) => {
    let failure;
    try {
      const answer = await saveSettings({ BOOK_GOAL: wanted.book, MOVIE_GOAL: wanted.movie, GOAL_YEAR: String(year) });
      if (!answer.ok) failure = await refusalText(answer);
    } catch (error) {
      failure = error.message;
    }
    if (failure) {
      addToast(`The goal could not be saved: ${failure}`, 'error');
      return;
    }
    setGoal(wanted);
    addToast(`Goal for ${year} saved`, 'success');
  };

  return { goal, save };
}
