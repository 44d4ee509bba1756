import { runSetup } from '../lib/api.js';
import { reloadSetUpFolder } from './journalLoader.js';

// The onboarding completion handler: set up the folder, show the frame, then load the new
// folder's journal as it is.
export function createSetupCompletion(state) {
  return async (name, path) => {
    try {
      const answer = await runSetup(name, path);
      if (!answer.ok) throw new Error('Setup failed');
      state.setUserName(name);
      state.setDataPath(path);
      state.setOnboarded(true);

      await reloadSetUpFolder(state);
    } catch (error) {
      console.error('Setup error:', error);
    }
  };
}
