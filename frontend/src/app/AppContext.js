import { createContext, useContext } from 'react';

// The journal, logs (also as they are now: currentLogs()), keys, provider, user, addToast and the conflict copies waiting to be
// merged, shared by every page.
export const AppContext = createContext(null);

export function useApp() {
  return useContext(AppContext);
}
