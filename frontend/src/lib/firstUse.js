// A value made when first asked for rather than as the page's script starts: in WebKit the
// first Intl object of a page costs tens of milliseconds (its locale data is loaded then), which
// the first screen need not wait for when it sorts no text by name.
export function madeOnFirstUse(make) {
  let value;
  return () => {
    value ??= make();
    return value;
  };
}
