import { useCallback, useEffect, useMemo, useState } from 'react';

// How long the notice that the connection is back stays on screen.
export const CONNECTION_BACK_NOTICE_MS = 5000;

// What the page knows of its connection to the data server, told by the event stream:
// `connection` is null (nothing to say), 'lost' or 'back'. `lost` and `back` are stable, for the
// stream's listeners; 'back' clears itself after CONNECTION_BACK_NOTICE_MS.
export function useConnectionNotice() {
  const [connection, setConnection] = useState(null);
  const lost = useCallback(() => setConnection('lost'), []);
  const back = useCallback(() => setConnection('back'), []);

  useEffect(() => {
    if (connection !== 'back') return undefined;
    const timer = setTimeout(() => setConnection(null), CONNECTION_BACK_NOTICE_MS);
    return () => clearTimeout(timer);
  }, [connection]);

  const report = useMemo(() => ({ lost, back }), [lost, back]);
  return { connection, report };
}
