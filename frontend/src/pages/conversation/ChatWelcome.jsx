import { LogoImage } from '../../components/QuilloraIcon.jsx';

const SUGGESTIONS = [
  'What should I read next?',
  "What's my favorite director?",
  'Recommend something different',
  'My highest rated books',
];

// Shown while the conversation is empty; a suggestion is sent as it reads. The logo only adorns
// the greeting, which names Quillora itself.
export function ChatWelcome({ userName, onSuggestion }) {
  return (
    <div className="chat-welcome">
      <div className="chat-welcome-icon">
        <LogoImage size={64} alt="" />
      </div>
      <h2 className="chat-welcome-title">Welcome to Quillora{userName ? `, ${userName}` : ''}</h2>
      <div className="chat-welcome-text">
        Ask about your books and movies, request recommendations, or explore your reading patterns.
      </div>
      <div className="chat-suggestions">
        {SUGGESTIONS.map((text) => (
          <button key={text} className="chat-suggestion" onClick={() => onSuggestion(text)}>
            {text}
          </button>
        ))}
      </div>
    </div>
  );
}
