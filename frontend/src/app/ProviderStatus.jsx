import { useProviderStatus } from './useProviderStatus.js';

// The AI provider's status, a dot and its text, wherever it is shown; the dot is lit only for
// a provider that answered.
export function ProviderStatus({ className }) {
  const { kind, text } = useProviderStatus();
  return (
    <div className={className}>
      <span className={`status-dot ${kind}`} />
      <span className="provider-status" title={text}>
        {text}
      </span>
    </div>
  );
}
