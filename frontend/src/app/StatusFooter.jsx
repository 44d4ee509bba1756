import { ProviderStatus } from './ProviderStatus.jsx';

// The sidebar's status of the AI provider, as the last real requests proved it.
export function StatusFooter() {
  return <ProviderStatus className="sidebar-footer" />;
}
