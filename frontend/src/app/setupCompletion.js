import { refusalText, runSetup } from '../lib/api.js';
import { reloadSetUpFolder } from './journalLoader.js';

// The onboarding completion handler: set up the folder, show the frame, then load the new
// folder's journal as it is. Resolves to what went wrong when the setup was refused (the
// server's reason) or got no answer, for the onboarding screen to show; else to null.
export function createSetupCompletion(state) {
  return async (name, path) => {
    try {
      const answer = await runSetup(name, path);
      if (!answer.ok) throw new Error(await refusalText(answer));
    } catch (error) {
      console.error('Setup error:', error);
      return `Could not set up the data folder: ${error.message}`;
    }
    state.setUserName(name);
    state.setDataPath(path);
    state.setOnboarded(true);
    try {
      await reloadSetUpFolder(state);
    } catch (error) {
      console.error('Setup error:', error);
    }
    return null;
  };
}
