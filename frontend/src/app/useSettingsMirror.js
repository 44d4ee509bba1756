import { useCallback, useEffect, useRef } from 'react';
import { heldAfter, MIRRORED_SETTINGS } from '../lib/keySettings.js';
import { load, loadText, save, saveText, settingStorageKey, STORAGE } from '../lib/storage.js';
import { DEFAULT_PROVIDER } from '../lib/providers.js';
import { useSettingsSender } from './useSettingsSender.js';

// The mirrored settings as web storage holds them, the page's values until the settings file
// is read.
export function settingsFromStorage() {
  const stored = MIRRORED_SETTINGS.map((name) => [name, loadText(settingStorageKey(name))]);
  const settings = Object.fromEntries(stored);
  return { ...settings, AI_PROVIDER: settings.AI_PROVIDER || DEFAULT_PROVIDER };
}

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
  const stored = MIRRORED_SETTINGS.map((name) => [name, config[name] ?? '']);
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
// `settings`: the mirrored settings by name.
export function useSettingsMirror({ logs, settings, dataPath, dataLoaded, addToast }) {
  const values = MIRRORED_SETTINGS.map((name) => settings[name]);
  const { schedule, sendNow, flush } = useSettingsSender(addToast);
  // The settings as last handed to the sender; null until the start-up load ends.
  const handedOver = useRef(null);

  useEffect(() => {
    if (logs) save(STORAGE.logs, logs);
  }, [logs]);
  useEffect(() => {
    for (const name of MIRRORED_SETTINGS) saveText(settingStorageKey(name), settings[name]);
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
