// Settings read from the data server's settings file, shown in the shared state.
import { readJson, requestJournal } from '../lib/api.js';
import { MIRRORED_SETTINGS } from '../lib/keySettings.js';
import { providerKnowledge } from '../lib/providerStatus.js';

// Shows the mirrored settings among `settings` (by name).
export function showSettings(settings, state) {
  const shown = Object.entries(settings).filter(([name]) => MIRRORED_SETTINGS.includes(name));
  if (shown.length > 0) state.setSettings((current) => ({ ...current, ...Object.fromEntries(shown) }));
}

// Reads the settings file again after another program changed it and shows what changed: the
// keys and provider that `takeFromFile` (useSettingsMirror's) passes, a stored user name, and,
// through the `settingsRead` count, what pages read for themselves, such as the yearly goal.
// The data folder stays the one this computer uses. Rejects when the request gets no answer.
export async function reloadSettings(state) {
  const config = await readJson((await requestJournal(['config'])).config);
  if (!config) return;
  providerKnowledge.settingsRead(config);
  showSettings(state.takeFromFile(config), state);
  if (config.USER_NAME) state.setUserName(config.USER_NAME);
  state.setSettingsRead((count) => count + 1);
}
