import { useCallback, useEffect, useRef } from 'react';
import { refusalText, saveSettings } from '../lib/api.js';
import { heldAfter } from '../lib/keySettings.js';
import { providerKnowledge } from '../lib/providerStatus.js';
import { load, save, STORAGE } from '../lib/storage.js';

// How long typing must pause before what was typed is sent.
export const SEND_PAUSE_MS = 400;

// Sends to the settings file and remembers which keys it took. A refusal is told to the user
// with the server's reason (a settings file that can't be written, say); a request without an
// answer only costs a console line, as the next change or start sends the settings again.
async function send(settings, addToast) {
  try {
    const answer = await saveSettings(settings);
    if (!answer.ok) {
      const reason = await refusalText(answer);
      providerKnowledge.settingsRefused(settings, reason);
      addToast(`The settings could not be saved: ${reason}`, 'error');
      return;
    }
    providerKnowledge.settingsStored(settings);
    save(STORAGE.keysInSettingsFile, heldAfter(load(STORAGE.keysInSettingsFile, []), settings));
  } catch (error) {
    console.error('Failed to save settings:', error);
  }
}

// Gathers settings changes and sends them together: `schedule` once changes pause, `flush` at
// once (also when the page goes), `sendNow` a set of settings with whatever is waiting.
// `addToast` tells a refusal.
export function useSettingsSender(addToast) {
  const waiting = useRef({});
  const timer = useRef(null);

  const flush = useCallback(() => {
    clearTimeout(timer.current);
    const settings = waiting.current;
    waiting.current = {};
    if (Object.keys(settings).length > 0) send(settings, addToast);
  }, [addToast]);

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
