import { useSyncExternalStore } from 'react';
import { sessionConversation } from './sessionConversation.js';

// The session's conversation as the page shows it; `send` asks about the journal as it is now.
export function useConversation(books, movies) {
  const { msgs, loading } = useSyncExternalStore(sessionConversation.subscribe, sessionConversation.snapshot);
  const send = (message) => sessionConversation.send(message, books, movies);
  return { msgs, loading, send };
}
