import { useEffect, useMemo, useState } from 'react';
import { loadedMarkdown, loadMarkdown } from '../lib/markdownLoader.js';

// Markdown drawn as HTML. renderMarkdown leaves raw HTML as text and no link can run script,
// so its output is the only HTML this page ever sets directly. The renderer is loaded behind the
// first screen; in the rare case it is not in yet, the text is drawn once it is.
export function MarkdownText({ text, className }) {
  const [render, setRender] = useState(() => loadedMarkdown());
  useEffect(() => {
    if (!render) loadMarkdown().then((loadedRender) => setRender(() => loadedRender));
  }, [render]);
  const html = useMemo(() => (render ? render(text) : ''), [render, text]);
  return <div className={className} dangerouslySetInnerHTML={{ __html: html }} />;
}
