import { createContext, useContext } from 'react';

// Shows another page of the sidebar by its id in navigation.js, e.g. showPage('conversation').
export const PageSwitchContext = createContext(null);

export function usePageSwitch() {
  return useContext(PageSwitchContext);
}
