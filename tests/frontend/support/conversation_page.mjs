// A journal whose relay asks the Gemini stand-in, its page on the Conversation.
import { withGeminiJournal } from './journal.mjs';
import { recordPosts } from './posts.mjs';

// Takes withJournal's options; `run` also gets `sent`, the bodies the page posts to the relay.
export async function withConversation(options, run) {
  await withGeminiJournal(options, async (journal) => {
    const sent = recordPosts(journal.page, '/api/messages');
    await journal.page.click('.nav-item:has-text("Conversation")');
    await journal.page.locator('.chat-welcome').waitFor();
    await run({ ...journal, sent });
  });
}
