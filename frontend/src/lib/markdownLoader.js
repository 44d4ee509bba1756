// markdown-it, and the HTML entity tables it builds as it is evaluated, are loaded when first
// asked for rather than with the page's script: in WebKit that evaluation is some 10 ms of the
// first screen, which draws no markdown. The module stays in the one script (esbuild evaluates
// a dynamically imported module at its first import).
let loaded = null;
let loading = null;

// Resolves to renderMarkdown (see markdown.js); asked for once the first screen is drawn.
export function loadMarkdown() {
  loading ??= import('./markdown.js').then((module) => {
    loaded = module.renderMarkdown;
    return loaded;
  });
  return loading;
}

// renderMarkdown once it is loaded, else null.
export function loadedMarkdown() {
  return loaded;
}
