import { useMemo } from 'react';
import { renderMarkdown } from '../lib/markdown.js';

// Markdown drawn as HTML. renderMarkdown leaves raw HTML as text and no link can run script,
// so its output is the only HTML this page ever sets directly.
export function MarkdownText({ text, className }) {
  const html = useMemo(() => renderMarkdown(text), [text]);
  return <div className={className} dangerouslySetInnerHTML={{ __html: html }} />;
}
