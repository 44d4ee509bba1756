// The frame of every page: eyebrow, title with one emphasised word, subtitle, scrolling content.
export function PageSkeleton({ eyebrow, title, emphasis, subtitle, children }) {
  const at = title.lastIndexOf(emphasis);
  return (
    <div className="page-enter">
      <header className="page-header">
        <div className="page-eyebrow">{eyebrow}</div>
        <h1 className="page-title">
          {title.slice(0, at)}
          <em>{emphasis}</em>
          {title.slice(at + emphasis.length)}
        </h1>
        <p className="page-subtitle">{subtitle}</p>
      </header>
      <div className="page-content">{children}</div>
    </div>
  );
}
