// Says that the entries shown are examples, not the user's own.
export function SampleBanner() {
  return (
    <div className="sample-banner" role="note">
      <span className="sample-banner-label">Sample entries</span>
      <span className="sample-banner-text">
        These examples show how your journal will look. They disappear when you add your first book or movie.
      </span>
    </div>
  );
}
