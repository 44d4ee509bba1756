import { useSyncExternalStore } from 'react';
import { providerKnowledge, providerStatus } from '../lib/providerStatus.js';

// The AI provider's status as the last real requests proved it: { kind, text }.
export function useProviderStatus() {
  return providerStatus(useSyncExternalStore(providerKnowledge.subscribe, providerKnowledge.snapshot));
}
