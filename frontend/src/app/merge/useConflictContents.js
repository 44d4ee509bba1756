import { useEffect, useState } from 'react';
import { answeredJson, readConflictContents } from '../../lib/api.js';
import { NO_CONFLICTS, readConflicts } from '../../lib/conflictCopies.js';

// The conflict copies' rows and texts for the merge: the list the page holds names the copies
// only, so their contents are read when the merge opens and again whenever that list changes.
// `copies` is none while `reading` and after a `failure` (the server's reason).
export function useConflictContents(listed) {
  const [contents, setContents] = useState({ copies: NO_CONFLICTS, reading: true, failure: null });
  useEffect(() => {
    let current = true;
    setContents((before) => ({ ...before, reading: true }));
    readConflictContents()
      .then(answeredJson)
      .then((answer) => {
        if (current) setContents({ copies: readConflicts(answer), reading: false, failure: null });
      })
      .catch((error) => {
        if (current) setContents({ copies: NO_CONFLICTS, reading: false, failure: error.message });
      });
    return () => {
      current = false;
    };
  }, [listed]);
  return contents;
}
