import { useEffect, useRef } from 'react';
import { save, saveText, STORAGE } from '../lib/storage.js';
import { useSettingsSender } from './useSettingsSender.js';

// The settings kept both in web storage and in the data server's settings file.
const MIRRORED = [
  { name: 'ANTHROPIC_API_KEY', storageKey: STORAGE.anthropicKey },
  { name: 'GEMINI_API_KEY', storageKey: STORAGE.geminiKey },
  { name: 'TMDB_API_KEY', storageKey: STORAGE.tmdbKey },
  { name: 'AI_PROVIDER', storageKey: STORAGE.aiProvider },
];

// What a data folder the page starts using is given: the keys the page has, and the provider.
function settingsForFolder(settings) {
  return Object.fromEntries(Object.entries(settings).filter(([name, value]) => value || name === 'AI_PROVIDER'));
}

// The settings whose values differ from `before`, or null when none does; an emptied key
// counts, so that it is cleared in the settings file too.
function changedSettings(before, settings) {
  const changed = Object.entries(settings).filter(([name, value]) => before[name] !== value);
  return changed.length > 0 ? Object.fromEntries(changed) : null;
}

// Keeps web storage in step with the logs, keys and provider on every change, and the data
// server's settings file with the keys and provider: all of them when the start-up load ends
// and when the data folder changes, then what changed once typing pauses. Returns `flush`,
// which sends a waiting change at once (a field that loses focus calls it).
export function useSettingsMirror({ logs, anthropicKey, tmdbKey, geminiKey, aiProvider, dataPath, dataLoaded }) {
  const settings = {
    ANTHROPIC_API_KEY: anthropicKey,
    GEMINI_API_KEY: geminiKey,
    TMDB_API_KEY: tmdbKey,
    AI_PROVIDER: aiProvider,
  };
  const values = MIRRORED.map(({ name }) => settings[name]);
  const { schedule, sendNow, flush } = useSettingsSender();
  // The settings as last handed to the sender; null until the start-up load ends.
  const handedOver = useRef(null);

  useEffect(() => save(STORAGE.logs, logs), [logs]);
  useEffect(() => {
    for (const { name, storageKey } of MIRRORED) saveText(storageKey, settings[name]);
  }, values);
  useEffect(() => {
    if (!dataLoaded) return;
    handedOver.current = settings;
    sendNow(settingsForFolder(settings));
  }, [dataLoaded, dataPath]);
  useEffect(() => {
    if (!handedOver.current) return;
    const changed = changedSettings(handedOver.current, settings);
    handedOver.current = settings;
    if (changed) schedule(changed);
  }, values);

  return flush;
}
