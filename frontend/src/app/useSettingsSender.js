import { useCallback, useEffect, useRef } from 'react';
import { refusalText, saveSettings } from '../lib/api.js';
import { heldAfter } from '../lib/keySettings.js';
import { load, save, STORAGE } from '../lib/storage.js';

// How long typing must pause before what was typed is sent.
export const SEND_PAUSE_MS = 400;

// Sends to the settings file and remembers which keys it took; a failure only costs a console
// line, as the next change or start sends the settings again.
async function send(settings) {
  try {
    const answer = await saveSettings(settings);
    if (!answer.ok) {
      console.error('Failed to save settings:', await refusalText(answer));
      return;
    }
    save(STORAGE.keysInSettingsFile, heldAfter(load(STORAGE.keysInSettingsFile, []), settings));
  } catch (error) {
    console.error('Failed to save settings:', error);
  }
}

// Gathers settings changes and sends them together: `schedule` once changes pause, `flush` at
// once (also when the page goes), `sendNow` a set of settings with whatever is waiting.
export function useSettingsSender() {
  const waiting = useRef({});
  const timer = useRef(null);

  const flush = useCallback(() => {
    clearTimeout(timer.current);
    const settings = waiting.current;
    waiting.current = {};
    if (Object.keys(settings).length > 0) send(settings);
  }, []);

  const schedule = useCallback(
    (settings) => {
      waiting.current = { ...waiting.current, ...settings };
      clearTimeout(timer.current);
      timer.current = setTimeout(flush, SEND_PAUSE_MS);
    },
    [flush],
  );

  const sendNow = useCallback(
    (settings) => {
      waiting.current = { ...waiting.current, ...settings };
      flush();
    },
    [flush],
  );

  useEffect(() => {
    window.addEventListener('pagehide', flush);
    return () => window.removeEventListener('pagehide', flush);
  }, [flush]);

  return { schedule, sendNow, flush };
}
