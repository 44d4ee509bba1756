// Offers a Blob as a file download; the browser saves it and the page never learns whether it did.
export function offerBlob(blob, fileName) {
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  link.click();
  // Revoked on a later turn: the download starts from the address after the click returns.
  setTimeout(() => URL.revokeObjectURL(url), 0);
}
