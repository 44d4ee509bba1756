import { useEffect } from 'react';
import { listStartNotices, readJson } from '../lib/api.js';

// Tells, once, what the data server's start did with work a kill cut short (a restore or an
// import completed or undone), as toasts that stay while read.
export function useStartNotices(addToast) {
  useEffect(() => {
    let cancelled = false;
    listStartNotices()
      .then(readJson)
      .then((answer) => {
        if (cancelled) return;
        for (const { outcome, text } of answer?.notices ?? []) {
          addToast(text, outcome === 'failed' ? 'error' : 'success', { action: { label: 'OK', onClick: () => {} } });
        }
      })
      .catch((error) => console.error('Failed to read what the start finished:', error));
    return () => {
      cancelled = true;
    };
  }, [addToast]);
}
