// The API keys and AI provider settings among the managed settings, and how the data server's
// settings file and web storage combine for them. The settings file answers an absent key and an
// empty one alike (""), so the page remembers which keys it has seen the file take: only a key
// the file never held may come from web storage (kept there before keys were stored in the file).
import { PROVIDER_SETTINGS } from './providers.js';

export const KEY_NAMES = [...PROVIDER_SETTINGS, 'TMDB_API_KEY'];
// Every setting mirrored in web storage: those and the chosen provider.
export const MIRRORED_SETTINGS = ['AI_PROVIDER', ...KEY_NAMES];

// The keys the page takes from the settings file's answer `config`: every key it holds, and an
// empty one for a key it held once (`held`) and no longer does, so that web storage can't bring
// it back. The others keep their web-storage values.
export function keysFromSettingsFile(config, held) {
  const keys = {};
  for (const name of KEY_NAMES) {
    if (config[name]) keys[name] = config[name];
    else if (held.includes(name)) keys[name] = '';
  }
  return keys;
}

// The names of the keys the settings file holds once it has taken `sent`, empty ones included.
export function heldAfter(held, sent) {
  const sentKeys = KEY_NAMES.filter((name) => name in sent && !held.includes(name));
  return [...held, ...sentKeys];
}
