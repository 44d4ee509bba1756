import { runSetup } from '../lib/api.js';
import { reloadJournal } from './reloadJournal.js';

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

      await reloadJournal(state);
    } catch (error) {
      console.error('Setup error:', error);
    }
  };
}
