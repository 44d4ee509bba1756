// Web-storage keys and JSON access that never throws: storage may be missing or full.

export const STORAGE = {
  books: 'quillora_books',
  movies: 'quillora_movies',
  logs: 'quillora_logs',
  // The API keys the data server's settings file is known to hold, also when empty.
  keysInSettingsFile: 'quillora_keys_in_settings_file',
  userName: 'quillora_user_name',
  dataPath: 'quillora_data_path',
  onboarded: 'quillora_onboarded',
  booksView: 'quillora_books_view',
  moviesView: 'quillora_movies_view',
  // The ids of the entries the last import from another service added, with their data folder.
  importedIds: 'quillora_imported_ids',
};

// Where web storage keeps a setting mirrored from the settings file: the first keys under the
// names they have always had, every other setting under its own name in lower case.
const SETTING_KEYS = {
  ANTHROPIC_API_KEY: 'quillora_anthropic_key',
  GEMINI_API_KEY: 'quillora_gemini_key',
  TMDB_API_KEY: 'quillora_tmdb_key',
};

export function settingStorageKey(name) {
  return SETTING_KEYS[name] ?? `quillora_${name.toLowerCase()}`;
}

export function load(key, fallback = []) {
  try {
    const text = globalThis.localStorage.getItem(key);
    return text ? JSON.parse(text) : fallback;
  } catch {
    return fallback;
  }
}

export function save(key, value) {
  saveText(key, JSON.stringify(value));
}

export function loadText(key, fallback = '') {
  try {
    return globalThis.localStorage.getItem(key) ?? fallback;
  } catch {
    return fallback;
  }
}

export function saveText(key, text) {
  try {
    globalThis.localStorage.setItem(key, text);
  } catch {
    // A full or unavailable storage only loses the mirror; the data server keeps the truth.
  }
}
