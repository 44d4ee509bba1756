import { useEffect, useRef, useState } from 'react';
import { askRelay } from '../../lib/api.js';
import { chat } from '../../lib/chat.js';

// The conversation of one visit to the page: one request at a time, and a reply that arrives
// after the page has gone is dropped. `msgs` is what is shown: the messages, and a failure
// (role "failure") where a reply failed; a failed turn is not sent again with later messages.
export function useConversation(books, movies) {
  const [msgs, setMsgs] = useState([]);
  const [loading, setLoading] = useState(false);
  // Refs, because two sends in one event turn would both see the old `loading` and `msgs`.
  const pending = useRef(false);
  // The messages exchanged so far, as the next request carries them.
  const history = useRef([]);
  const shown = useRef(true);

  useEffect(() => {
    shown.current = true;
    return () => {
      shown.current = false;
    };
  }, []);

  const awaitReply = async (message, before) => {
    const reply = await chat(message, books, movies, before, askRelay);
    if (!shown.current) return;
    const answer = { role: reply.failed ? 'failure' : 'assistant', content: reply.text };
    history.current = reply.failed ? before : [...history.current, answer];
    setMsgs((shownMsgs) => [...shownMsgs, answer]);
    setLoading(false);
    pending.current = false;
  };

  // Starts a request and tells whether it did: a blank message, or one typed while a reply is
  // awaited, is not sent.
  const send = (message) => {
    if (!message.trim() || pending.current) return false;
    pending.current = true;
    const before = history.current;
    const question = { role: 'user', content: message };
    history.current = [...before, question];
    setMsgs((shownMsgs) => [...shownMsgs, question]);
    setLoading(true);
    awaitReply(message, before);
    return true;
  };

  return { msgs, loading, send };
}
