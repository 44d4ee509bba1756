// One card of the settings page: its heading, a line saying what it is for, its controls.
export function SettingsSection({ title, desc, children }) {
  return (
    <section className="settings-section">
      <h2 className="settings-title">{title}</h2>
      <p className="settings-desc">{desc}</p>
      {children}
    </section>
  );
}
