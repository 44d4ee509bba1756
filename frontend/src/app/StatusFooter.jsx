// Shows whether the chosen provider has a key; nothing is checked with the provider.
export function StatusFooter({ aiProvider, geminiKey, anthropicKey }) {
  const key = aiProvider === 'gemini' ? geminiKey : anthropicKey;
  const text = !key ? 'No API Key' : aiProvider === 'gemini' ? 'Gemini connected' : 'Claude connected';
  return (
    <div className="sidebar-footer">
      <span className={key ? 'status-dot' : 'status-dot inactive'} />
      <span>{text}</span>
    </div>
  );
}
