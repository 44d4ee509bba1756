// A log's markdown as HTML that can run nothing and load nothing: raw HTML stays text, links
// keep only web and mail addresses and open outside the page, and an image becomes a link to
// it, so a log never makes the page fetch from elsewhere.
import MarkdownIt from 'markdown-it';

const SAFE_LINK = /^(https?|mailto):/i;
const OUTSIDE = [
  ['target', '_blank'],
  ['rel', 'noopener noreferrer'],
];

// `breaks`: a log is typed line by line, so a line end stays one.
const markdown = new MarkdownIt({ html: false, linkify: true, breaks: true });

// A link to anything else (javascript:, data:, a path on the page's own server) is left as the
// text that was written.
markdown.validateLink = (url) => SAFE_LINK.test(url);

function opensOutside(token) {
  for (const [name, value] of OUTSIDE) token.attrSet(name, value);
}

markdown.renderer.rules.link_open = (tokens, index, options, env, renderer) => {
  opensOutside(tokens[index]);
  return renderer.renderToken(tokens, index, options);
};

markdown.renderer.rules.image = (tokens, index, options, env, renderer) => {
  const image = tokens[index];
  const source = image.attrGet('src');
  const label = renderer.renderInlineAsText(image.children, options, env) || source;
  const attributes = [['href', source], ...OUTSIDE]
    .map(([name, value]) => `${name}="${markdown.utils.escapeHtml(value)}"`)
    .join(' ');
  return `<a ${attributes}>${markdown.utils.escapeHtml(label)}</a>`;
};

export function renderMarkdown(text) {
  return markdown.render(text ?? '');
}
