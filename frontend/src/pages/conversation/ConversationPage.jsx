import { useState } from 'react';
import { useApp } from '../../app/AppContext.js';
import { ProviderStatus } from '../../app/ProviderStatus.jsx';
import { PageSkeleton } from '../../components/PageSkeleton.jsx';
import { ChatWelcome } from './ChatWelcome.jsx';
import { useConversation } from './useConversation.js';
import { useNewestInView } from './useNewestInView.js';

// A conversation with the AI companion about the journal; it lasts as long as the application.
// The messages are a log, so a screen reader reads each one as it arrives.
export function ConversationPage() {
  const { books, movies, userName } = useApp();
  const { msgs, loading, send } = useConversation(books, movies);
  const [input, setInput] = useState('');
  const { area, newest } = useNewestInView(msgs, loading);

  const sendText = (text) => {
    if (send(text)) setInput('');
  };
  const sendInput = () => sendText(input);
  const onKeyDown = (event) => {
    if (event.key !== 'Enter' || event.shiftKey || event.nativeEvent.isComposing) return;
    event.preventDefault();
    sendInput();
  };

  return (
    <PageSkeleton
      eyebrow="Conversation"
      title="Talk to Quillora"
      emphasis="Quillora"
      subtitle="Discuss your tastes, discover new recommendations"
    >
      <div className="chat-container">
        <div className="chat-messages" ref={area} role="log" aria-label="Conversation">
          {msgs.length === 0 && <ChatWelcome userName={userName} onSuggestion={sendText} />}
          {msgs.map((message, index) => (
            <div
              key={index}
              ref={index === msgs.length - 1 ? newest : undefined}
              className={`chat-message ${message.role}`}
              role={message.role === 'failure' ? 'alert' : undefined}
            >
              {message.content}
            </div>
          ))}
          {loading && (
            <div className="chat-message assistant">
              <div className="loading">
                <span className="spinner" /> Thinking...
              </div>
            </div>
          )}
        </div>
        <ProviderStatus className="provider-line" />
        <div className="chat-input-container">
          <textarea
            className="chat-input"
            aria-label="Message"
            rows={1}
            placeholder="What's on your mind?"
            value={input}
            onChange={(event) => setInput(event.target.value)}
            onKeyDown={onKeyDown}
          />
          <button className="btn btn-primary" onClick={sendInput} disabled={loading || !input.trim()}>
            Send
          </button>
        </div>
      </div>
    </PageSkeleton>
  );
}
