import { createContext, useContext } from 'react';

// The journal, logs, keys, provider, user and addToast, shared by every page.
export const AppContext = createContext(null);

export function useApp() {
  return useContext(AppContext);
}
