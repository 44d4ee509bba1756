import { useCallback, useEffect, useRef } from 'react';
import { heldAfter } from '../lib/keySettings.js';
import { load, save, saveText, STORAGE } from '../lib/storage.js';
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

// The mirrored settings a settings file holds; one without a provider leaves the page's.
function mirroredFromFile(config) {
  const stored = MIRRORED.map(({ name }) => [name, config[name] ?? '']);
  return Object.fromEntries(stored.filter(([name, value]) => value !== '' || name !== 'AI_PROVIDER'));
}

// Keeps web storage in step with the logs, keys and provider on every change (the logs once
// they are in: null leaves the mirror as read at start, megabytes in a long journal), and the data
// server's settings file with the keys and provider: all of them when the start-up load ends
// and when the data folder changes, then what changed once typing pauses. Returns `flush`,
// which sends a waiting change at once (a field that loses focus calls it), and
// `takeFromFile(config)`, for a settings file another program changed: the mirrored settings
// that differ from what the page last sent or read, which the page then shows without sending
// them back (a value being typed and not yet sent is kept where the file did not change it).
// `addToast` tells a write the settings file refused.
export function useSettingsMirror({ logs, anthropicKey, tmdbKey, geminiKey, aiProvider, dataPath, dataLoaded, addToast }) {
  const settings = {
    ANTHROPIC_API_KEY: anthropicKey,
    GEMINI_API_KEY: geminiKey,
    TMDB_API_KEY: tmdbKey,
    AI_PROVIDER: aiProvider,
  };
  const values = MIRRORED.map(({ name }) => settings[name]);
  const { schedule, sendNow, flush } = useSettingsSender(addToast);
  // The settings as last handed to the sender; null until the start-up load ends.
  const handedOver = useRef(null);

  useEffect(() => {
    if (logs) save(STORAGE.logs, logs);
  }, [logs]);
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

  const takeFromFile = useCallback((config) => {
    if (!handedOver.current) return {};
    const changed = changedSettings(handedOver.current, mirroredFromFile(config)) ?? {};
    handedOver.current = { ...handedOver.current, ...changed };
    // A key the file holds now is one it held, so that start-up never brings it back from web
    // storage once it is cleared there.
    const held = Object.fromEntries(Object.entries(changed).filter(([, value]) => value !== ''));
    save(STORAGE.keysInSettingsFile, heldAfter(load(STORAGE.keysInSettingsFile, []), held));
    return changed;
  }, []);

  return { flush, takeFromFile };
}
