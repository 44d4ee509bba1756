import { useEffect, useRef } from 'react';

// Keeps the newest message in view by scrolling the message area, and only it, never the page
// around it: to its end, or, when the newest message is taller than the area, to the message's
// start. Returns the refs for the area and the newest message. The first placing is instant, and
// so is every one when less motion is asked for.
export function useNewestInView(msgs, loading) {
  const area = useRef(null);
  const newest = useRef(null);
  const placed = useRef(false);

  useEffect(() => {
    const box = area.current;
    const message = newest.current;
    if (!box || !message) return;
    const gap = Number.parseFloat(getComputedStyle(box).paddingTop);
    const start = box.scrollTop + message.getBoundingClientRect().top - box.getBoundingClientRect().top - gap;
    const end = box.scrollHeight - box.clientHeight;
    const glide = placed.current && !matchMedia('(prefers-reduced-motion: reduce)').matches;
    box.scrollTo({ top: Math.min(start, end), behavior: glide ? 'smooth' : 'auto' });
    placed.current = true;
  }, [msgs, loading]);

  return { area, newest };
}
