// The conversation of this session. It lives outside the page, so it is there again when the
// page comes back, and a reply that arrives while another page is shown lands in it. It is kept
// in memory only and ends with the application.
import { askRelay } from '../../lib/api.js';
import { chat } from '../../lib/chat.js';
import { createSharedValue } from '../../lib/sharedValue.js';

// A conversation that asks through `ask(message, books, movies, history)`, which resolves to
// { text, failed } like chat. Its snapshot: `msgs`, what is shown (the messages, and a failure,
// role "failure", where a reply failed), and `loading` while a reply is awaited.
export function createConversation(ask) {
  const shared = createSharedValue({ msgs: [], loading: false });
  // The messages exchanged so far, as the next request carries them: a failed turn is left out.
  let history = [];
  const update = (change) => shared.set({ ...shared.get(), ...change });

  const awaitReply = async (message, books, movies, before) => {
    const reply = await ask(message, books, movies, before);
    const answer = { role: reply.failed ? 'failure' : 'assistant', content: reply.text };
    history = reply.failed ? before : [...history, answer];
    update({ msgs: [...shared.get().msgs, answer], loading: false });
  };

  return {
    subscribe: shared.subscribe,
    snapshot: shared.get,
    // Starts a request and tells whether it did: a blank message, or one sent while a reply is
    // awaited, is not sent.
    send(message, books, movies) {
      if (!message.trim() || shared.get().loading) return false;
      const before = history;
      const question = { role: 'user', content: message };
      history = [...before, question];
      update({ msgs: [...shared.get().msgs, question], loading: true });
      awaitReply(message, books, movies, before);
      return true;
    },
  };
}

export const sessionConversation = createConversation((message, books, movies, history) =>
  chat(message, books, movies, history, askRelay),
);
