import { useCallback, useState } from 'react';
import {
  DEFAULT_DIALOGUE,
  newDefaultDialogue,
  parseDialogueScript,
  type DialogueFile,
} from '../document/index.ts';
import { DialogueVisualizer } from '../flow/DialogueVisualizer.tsx';
import { PlayerView } from '../test/PlayerView.tsx';
import { TestSetup } from '../test/TestSetup.tsx';
import { AppFooter } from './AppFooter.tsx';
import { AppHeader } from './AppHeader.tsx';
import { ChangelogPage } from './ChangelogPage.tsx';
import { DialogueEditor } from './DialogueEditor.tsx';
import { DownloadsPage } from './DownloadsPage.tsx';
import { FrontPage } from './FrontPage.tsx';
import { NewsPage } from './NewsPage.tsx';
import { StatsSidebar } from './StatsSidebar.tsx';
import { Toolbar } from './Toolbar.tsx';
import type { ViewId } from './viewIds.ts';

const TOOLBAR_VIEWS: ReadonlySet<ViewId> = new Set(['editor', 'test_setup', 'player_view']);

/** The root view: owns all application state and the handlers that replace it. */
export function App() {
  const [file, setFile] = useState<DialogueFile>(DEFAULT_DIALOGUE);
  const [view, setView] = useState<ViewId>('front_page');
  const [history, setHistory] = useState<readonly string[]>(['root']);
  const [importError, setImportError] = useState<string | null>(null);
  const [testSnapshot, setTestSnapshot] = useState<DialogueFile | null>(null);

  const onNew = useCallback(() => {
    setFile(newDefaultDialogue());
    setHistory(['root']);
    setImportError(null);
    setView('editor');
  }, []);

  const onImport = useCallback((text: string) => {
    let loaded: DialogueFile;
    try {
      loaded = parseDialogueScript(text);
    } catch (error) {
      console.error('NPD Parsing Error:', error);
      const message =
        error instanceof Error && error.message !== ''
          ? error.message
          : 'An unknown error occurred during import.';
      setImportError(`Failed to parse .npd file: ${message}`);
      setView('front_page');
      return;
    }
    setFile(loaded);
    setHistory([loaded.rootId]);
    setImportError(null);
    setView('editor');
  }, []);

  const onMainMenu = useCallback(() => setView('front_page'), []);

  const onTest = useCallback(() => {
    setTestSnapshot(file);
    setView('test_setup');
  }, [file]);

  const onStartTest = useCallback(
    (nodeId: string) => {
      if (testSnapshot !== null) setFile(testSnapshot);
      setHistory([nodeId]);
      setTestSnapshot(null);
      setView('player_view');
    },
    [testSnapshot],
  );

  const onCancel = useCallback(() => {
    setTestSnapshot(null);
    setView('editor');
  }, []);

  const onExit = useCallback(() => setView('editor'), []);

  const onNodeClick = useCallback(
    (nodeId: string) => setHistory((current) => [...current, nodeId]),
    [],
  );

  return (
    <div className="app-container">
      <div className="scanline-effect" />
      <div className="main-wrapper">
        <header className="app-header">
          <AppHeader />
          {TOOLBAR_VIEWS.has(view) && (
            <Toolbar
              onNew={onNew}
              onImport={onImport}
              dialogueFile={file}
              onTest={onTest}
              onMainMenu={onMainMenu}
            />
          )}
        </header>
        <main className="app-main">
          {view === 'front_page' && (
            <FrontPage
              setView={setView}
              onImport={onImport}
              importError={importError}
              onNew={onNew}
            />
          )}
          {view === 'news' && <NewsPage setView={setView} />}
          {view === 'changelog' && <ChangelogPage setView={setView} />}
          {view === 'downloads' && <DownloadsPage setView={setView} />}
          {view === 'editor' && (
            <>
              <div className="main-content">
                <div className="panel">
                  <DialogueEditor
                    file={file}
                    setFile={setFile}
                    history={history}
                    setHistory={setHistory}
                  />
                </div>
                <div className="panel-divider" />
                <div className="panel">
                  <DialogueVisualizer
                    tree={file.tree}
                    rootId={file.rootId}
                    speakerName={file.metadata.get('NPCName')}
                    onNodeClick={onNodeClick}
                    currentNodeId={history[history.length - 1] ?? ''}
                  />
                </div>
              </div>
              <StatsSidebar file={file} />
            </>
          )}
          {view === 'test_setup' && (
            <TestSetup
              tree={(testSnapshot ?? file).tree}
              onStartTest={onStartTest}
              onCancel={onCancel}
            />
          )}
          {view === 'player_view' && (
            <PlayerView file={file} history={history} setHistory={setHistory} onExit={onExit} />
          )}
        </main>
      </div>
      <footer className="app-footer">
        <AppFooter />
      </footer>
    </div>
  );
}
