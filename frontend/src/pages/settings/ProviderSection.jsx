import { useApp } from '../../app/AppContext.js';
import { ProviderStatus } from '../../app/ProviderStatus.jsx';
import { addressProblem, PROVIDERS } from '../../lib/providers.js';
import { RadioGroup } from './RadioGroup.jsx';
import { SettingsSection } from './SettingsSection.jsx';
import { TextField } from '../../components/TextField.jsx';

const OPTIONS = PROVIDERS.map(({ name, option }) => ({ value: name, label: option }));

// The fields of one provider, from its entry in the provider table: its address where the user
// gives one, its key and its model (empty means the provider's default, shown as the hint).
function providerFields(provider) {
  const fields = [];
  if (provider.addressSetting) {
    fields.push({
      setting: provider.addressSetting,
      label: provider.addressLabel,
      placeholder: provider.addressPlaceholder,
      problem: addressProblem,
    });
  }
  fields.push({ setting: provider.keySetting, label: provider.keyLabel, placeholder: provider.keyPlaceholder, secret: true });
  fields.push({ setting: provider.modelSetting, label: provider.modelLabel, placeholder: provider.defaultModel });
  return fields;
}

const TMDB_FIELD = { setting: 'TMDB_API_KEY', label: 'TMDB API Key', placeholder: 'For movie metadata', secret: true };

// Provider, keys, models and addresses live in the shared state, which stores every change and
// sends it once typing pauses; leaving a field sends it at once. An emptied field clears its
// setting everywhere.
export function ProviderSection() {
  const { settings, setSetting, flushSettings } = useApp();
  const field = ({ setting, label, placeholder, secret, problem }) => {
    const value = settings[setting] ?? '';
    const why = problem?.(value);
    return (
      <div key={setting}>
        <TextField
          label={label}
          type={secret ? 'password' : 'text'}
          onBlur={flushSettings}
          value={value}
          onChange={(text) => setSetting(setting, text)}
          placeholder={placeholder}
        />
        {why ? (
          <p className="error-note settings-field-problem" role="alert">
            {why}
          </p>
        ) : null}
      </div>
    );
  };
  return (
    <>
      <SettingsSection title="🤖 AI Provider" desc="Choose which AI model to use for reactions and conversations.">
        <RadioGroup
          className="settings-provider"
          label="AI provider"
          options={OPTIONS}
          value={settings.AI_PROVIDER}
          onChange={(name) => setSetting('AI_PROVIDER', name)}
        />
        {PROVIDERS.flatMap(providerFields).map(field)}
        <ProviderStatus className="provider-line" />
      </SettingsSection>
      <SettingsSection title="🔑 Other API Keys" desc="Configure keys for metadata lookup.">
        {field(TMDB_FIELD)}
      </SettingsSection>
    </>
  );
}
