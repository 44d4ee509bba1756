import { usePageSwitch } from '../../app/pageSwitch.js';
import { yearPrompt } from '../../lib/statistics.js';
import { useConversation } from '../conversation/useConversation.js';

// Opens the conversation asking about the year: the figures go as the user's message, and the
// reply lands in the session's conversation while its page is shown. While another reply is
// awaited the conversation takes no message, so the button waits too.
export function AskCompanion({ books, movies, year }) {
  const showPage = usePageSwitch();
  const { loading, send } = useConversation(books, movies);
  const ask = () => {
    send(yearPrompt(books, movies, year));
    showPage('conversation');
  };
  return (
    <button type="button" className="btn btn-primary" onClick={ask} disabled={loading}>
      Ask the companion about {year}
    </button>
  );
}
