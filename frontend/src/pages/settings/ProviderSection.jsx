import { useApp } from '../../app/AppContext.js';
import { ProviderStatus } from '../../app/ProviderStatus.jsx';
import { RadioGroup } from './RadioGroup.jsx';
import { SettingsSection } from './SettingsSection.jsx';
import { TextField } from '../../components/TextField.jsx';

const PROVIDERS = [
  { value: 'gemini', label: 'Gemini Flash Lite 2.0' },
  { value: 'anthropic', label: 'Claude Sonnet' },
];

// Provider and keys live in the shared state, which stores every change and sends it once typing
// pauses; leaving a key's field sends it at once. An emptied field clears its key everywhere.
export function ProviderSection() {
  const {
    aiProvider,
    setAiProvider,
    geminiKey,
    setGeminiKey,
    anthropicKey,
    setAnthropicKey,
    tmdbKey,
    setTmdbKey,
    flushSettings,
  } = useApp();
  return (
    <>
      <SettingsSection title="🤖 AI Provider" desc="Choose which AI model to use for reactions and conversations.">
        <RadioGroup
          className="settings-provider"
          label="AI provider"
          options={PROVIDERS} value={aiProvider} onChange={setAiProvider} />
        <TextField
          label="Gemini API Key"
          type="password"
          onBlur={flushSettings}
          value={geminiKey}
          onChange={setGeminiKey}
          placeholder="AIza..."
        />
        <TextField
          label="Anthropic API Key"
          type="password"
          onBlur={flushSettings}
          value={anthropicKey}
          onChange={setAnthropicKey}
          placeholder="sk-ant-..."
        />
        <ProviderStatus className="provider-line" />
      </SettingsSection>
      <SettingsSection title="🔑 Other API Keys" desc="Configure keys for metadata lookup.">
        <TextField
          label="TMDB API Key"
          type="password"
          onBlur={flushSettings}
          value={tmdbKey}
          onChange={setTmdbKey}
          placeholder="For movie metadata"
        />
      </SettingsSection>
    </>
  );
}
