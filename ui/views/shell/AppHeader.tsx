import { memo } from 'react';

/** The title block at the top of every view. */
export const AppHeader = memo(function AppHeader() {
  return (
    <div className="header-content">
      <div className="header-deco left" />
      <div className="title">
        <h1 className="font-special-elite">Cinderwake Dialogue Creator</h1>
        <h2>[ Novaro Edition v2.1.0 ]</h2>
      </div>
      <div className="header-deco right" />
    </div>
  );
});
