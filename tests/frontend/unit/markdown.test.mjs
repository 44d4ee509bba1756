// A log's markdown drawn as HTML: the usual markup comes out, while raw HTML, script links and
// images from elsewhere come out as harmless text or plain links.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { renderMarkdown } from '../../../frontend/src/lib/markdown.js';

const OUTSIDE = 'target="_blank" rel="noopener noreferrer"';

describe('renderMarkdown draws markup and keeps anything that could run or load as text', () => {
  const cases = [
    ['heading', '# Dune – Frank Herbert', '<h1>Dune – Frank Herbert</h1>\n'],
    ['emphasis and code', '*so* **good** `spice`', '<p><em>so</em> <strong>good</strong> <code>spice</code></p>\n'],
    [
      'list',
      '- Finished: 2024-03-01\n- Rating: 5/5',
      '<ul>\n<li>Finished: 2024-03-01</li>\n<li>Rating: 5/5</li>\n</ul>\n',
    ],
    ['block quote', '> Fear is the mind-killer.', '<blockquote>\n<p>Fear is the mind-killer.</p>\n</blockquote>\n'],
    ['a typed line end stays one', 'first\nsecond', '<p>first<br>\nsecond</p>\n'],
    ['link', '[Dune](https://example.org/dune)', `<p><a href="https://example.org/dune" ${OUTSIDE}>Dune</a></p>\n`],
    ['mail link', '[me](mailto:ada@example.org)', `<p><a href="mailto:ada@example.org" ${OUTSIDE}>me</a></p>\n`],
    [
      'bare address',
      'see https://example.org',
      `<p>see <a href="https://example.org" ${OUTSIDE}>https://example.org</a></p>\n`,
    ],
    ['script tag', '<script>window.__ran=1</script>', '<p>&lt;script&gt;window.__ran=1&lt;/script&gt;</p>\n'],
    [
      'img with onerror',
      '<img src=x onerror="window.__ran=2">',
      '<p>&lt;img src=x onerror=&quot;window.__ran=2&quot;&gt;</p>\n',
    ],
    ['iframe', '<iframe src="x.html"></iframe>', '<p>&lt;iframe src=&quot;x.html&quot;&gt;&lt;/iframe&gt;</p>\n'],
    ['javascript: link', '[x](javascript:window.__ran=3)', '<p>[x](javascript:window.__ran=3)</p>\n'],
    ['javascript: in capitals', '[x](JavaScript:alert(1))', '<p>[x](JavaScript:alert(1))</p>\n'],
    ['data: link', '[x](data:text/html,hi)', '<p>[x](data:text/html,hi)</p>\n'],
    ['a path on the page’s own server', '[x](/api/books)', '<p>[x](/api/books)</p>\n'],
    [
      'markdown image becomes a link to it',
      '![cover](http://example.invalid/c.png)',
      `<p><a href="http://example.invalid/c.png" ${OUTSIDE}>cover</a></p>\n`,
    ],
    [
      'an image without alt text is named by its address, quotes escaped',
      '![](http://example.invalid/"c.png)',
      `<p><a href="http://example.invalid/%22c.png" ${OUTSIDE}>http://example.invalid/%22c.png</a></p>\n`,
    ],
    ['data: image', '![x](data:image/png;base64,AAAA)', '<p>![x](data:image/png;base64,AAAA)</p>\n'],
  ];
  for (const [name, markdown, html] of cases) test(name, () => assert.equal(renderMarkdown(markdown), html));
});

test('no log renders as nothing', () => {
  assert.equal(renderMarkdown(undefined), '');
});
