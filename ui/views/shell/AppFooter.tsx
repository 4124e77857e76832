import { memo, useEffect, useState } from 'react';
import { formatClock } from './clock.ts';

const TICK_MS = 1000;

/** The status line; its clock is the footer's own state, so a tick redraws nothing else. */
export const AppFooter = memo(function AppFooter() {
  const [now, setNow] = useState(() => new Date());

  useEffect(() => {
    const timer = setInterval(() => setNow(new Date()), TICK_MS);
    return () => clearInterval(timer);
  }, []);

  return (
    <div className="footer-content">
      <span>KVX Novaro Edition v2.1.0 · Licensed to Termak Industries</span>
      <span>© 2077 Termak Industries. All rights reserved.</span>
      <span>SYSTEM TIME: {formatClock(now)}</span>
    </div>
  );
});
