import { usePageSwitch } from '../../app/pageSwitch.js';
import { yearPrompt } from '../../lib/statistics.js';
import { sessionConversation } from '../conversation/sessionConversation.js';

// Opens the conversation asking about the year: the figures go as the user's message, and the
// reply lands in the session's conversation while its page is shown.
export function AskCompanion({ books, movies, year }) {
  const showPage = usePageSwitch();
  const ask = () => {
    sessionConversation.send(yearPrompt(books, movies, year), books, movies);
    showPage('conversation');
  };
  return (
    <button type="button" className="btn btn-primary" onClick={ask}>
      Ask the companion about {year}
    </button>
  );
}
