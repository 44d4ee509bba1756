import { useEffect } from 'react';
import { saveSettings } from '../lib/api.js';
import { save, saveText, STORAGE } from '../lib/storage.js';

// The answer is not read; only a request that gets no answer at all is worth a console line.
function send(settings) {
  saveSettings(settings).catch((error) => console.error('Failed to save settings:', error));
}

// Mirrors one API key into web storage and, once the start-up load is done, sends it when set.
function useMirroredKey(storageKey, settingName, value, dataLoaded) {
  useEffect(() => {
    saveText(storageKey, value);
    if (dataLoaded && value) send({ [settingName]: value });
  }, [value, dataLoaded]);
}

// Keeps web storage in step with the logs, keys and provider, and the data server with the
// keys and provider: one request per change, and one of each when the start-up load ends.
export function useSettingsMirror({ logs, anthropicKey, tmdbKey, geminiKey, aiProvider, dataLoaded }) {
  useEffect(() => save(STORAGE.logs, logs), [logs]);
  useMirroredKey(STORAGE.anthropicKey, 'ANTHROPIC_API_KEY', anthropicKey, dataLoaded);
  useMirroredKey(STORAGE.tmdbKey, 'TMDB_API_KEY', tmdbKey, dataLoaded);
  useMirroredKey(STORAGE.geminiKey, 'GEMINI_API_KEY', geminiKey, dataLoaded);
  useEffect(() => {
    saveText(STORAGE.aiProvider, aiProvider);
    if (dataLoaded) send({ AI_PROVIDER: aiProvider });
  }, [aiProvider, dataLoaded]);
}
