import { useState } from 'react';
import { coverAddress } from '../lib/covers.js';

// An entry's stored cover, or nothing: without one, and when the image can't be loaded, the
// place it would take is left to the rest of the card.
export function CoverImage({ cover, className }) {
  const [failed, setFailed] = useState(null);
  const address = coverAddress(cover);
  if (!address || failed === address) return null;
  return (
    <img className={className} src={address} alt="" loading="lazy" decoding="async" onError={() => setFailed(address)} />
  );
}
