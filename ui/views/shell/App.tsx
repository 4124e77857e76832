import { useCallback, useEffect, useMemo, useReducer, useRef, useState } from 'react';
import {
  parseDialogueScriptInSlices,
  type DialogueDetails,
  type DialogueFile,
} from '../../document/index.ts';
import { DialogueChart } from '../../flow/DialogueVisualizer.tsx';
import { PlayerView } from '../../playtest/PlayerView.tsx';
import { TestSetup } from '../../playtest/TestSetup.tsx';
import { AppFooter } from './AppFooter.tsx';
import { AppHeader } from './AppHeader.tsx';
import {
  INITIAL_APP_STATE,
  appReducer,
  importErrorMessage,
  type Update,
} from '../state/appState.ts';
import { CloseQuestion } from './CloseQuestion.tsx';
import { ChangelogPage } from '../pages/ChangelogPage.tsx';
import { DialogueEditor } from '../editor/DialogueEditor.tsx';
import { DownloadsPage } from '../pages/DownloadsPage.tsx';
import { ExportNotice } from './ExportNotice.tsx';
import { PageNotice } from './PageNotice.tsx';
import { FindButton, FindNodeDialog } from '../editor/FindNode.tsx';
import { FrontPage } from '../pages/FrontPage.tsx';
import { NewsPage } from '../pages/NewsPage.tsx';
import { StatsSidebar } from '../editor/StatsSidebar.tsx';
import { useDocumentOperations } from '../editor/useDocumentOperations.ts';
import { Toolbar } from './Toolbar.tsx';
import type { PickedText } from './useDialogueFilePicker.ts';
import { useFocusFollowsView } from './useFocusFollowsView.ts';
import { RECOVERY_NOTES, forgetRecoveryCopy, useRecoveryCopy } from './useRecoveryCopy.ts';
import type { ViewId } from '../state/viewIds.ts';

const TOOLBAR_VIEWS: ReadonlySet<ViewId> = new Set(['editor', 'test_setup', 'player_view']);

/**
 * The root view: owns all application state. Every handler goes through one reducer,
 * so each change is applied to the latest state, never to what a view saw earlier.
 */
export function App() {
  const [state, dispatch] = useReducer(appReducer, INITIAL_APP_STATE);
  const { file, view, history, importError, testSnapshot, opened, recovery } = state;
  useFocusFollowsView(view, history);
  useRecoveryCopy(state, dispatch);
  const operations = useDocumentOperations(state, dispatch);

  const setView = useCallback((next: ViewId) => dispatch({ type: 'setView', view: next }), []);
  const setFile = useCallback(
    (update: Update<DialogueFile>) => dispatch({ type: 'setFile', update }),
    [],
  );
  const setHistory = useCallback(
    (update: Update<readonly string[]>) => dispatch({ type: 'setHistory', update }),
    [],
  );

  // A large script is read over several tasks; whatever the writer did last (another load,
  // a new document) wins over a read still under way.
  const lastOpen = useRef(0);
  const onNew = useCallback(() => {
    lastOpen.current++;
    forgetRecoveryCopy();
    dispatch({ type: 'new' });
  }, []);
  const onImport = useCallback((picked: PickedText) => {
    const open = ++lastOpen.current;
    picked
      .then((text) => {
        // An empty or unreadable file changes nothing, as if it had not been picked.
        if (text === '' || open !== lastOpen.current) return undefined;
        return parseDialogueScriptInSlices(text).then((loaded: DialogueFile) => {
          if (open !== lastOpen.current) return;
          forgetRecoveryCopy();
          dispatch({ type: 'imported', file: loaded });
        });
      })
      .catch((error: unknown) => {
        console.error('NPD Parsing Error:', error);
        if (open === lastOpen.current) {
          dispatch({ type: 'importFailed', message: importErrorMessage(error) });
        }
      });
  }, []);
  const [chartSlot, setChartSlot] = useState<HTMLElement | null>(null);
  const onMainMenu = useCallback(() => dispatch({ type: 'setView', view: 'front_page' }), []);
  const onResume = useCallback(() => dispatch({ type: 'resume' }), []);
  const onTest = useCallback(() => dispatch({ type: 'test' }), []);
  const onStartTest = useCallback((nodeId: string) => dispatch({ type: 'startTest', nodeId }), []);
  const onCancel = useCallback(() => dispatch({ type: 'cancelTest' }), []);
  const onExit = useCallback(() => dispatch({ type: 'exitTest' }), []);
  const onNodeClick = useCallback((nodeId: string) => dispatch({ type: 'nodeClick', nodeId }), []);
  const onRenameNode = useCallback(
    (from: string, to: string) => dispatch({ type: 'renameNode', from, to }),
    [],
  );
  const onSaveDetails = useCallback(
    (details: DialogueDetails) => dispatch({ type: 'updateDetails', details }),
    [],
  );

  // The find box: Ctrl+K or the chart's "[ FIND ]"; a pick moves as a click on its box does.
  const [finding, setFinding] = useState(false);
  const [replacing, setReplacing] = useState(false);
  if (finding && view !== 'editor') setFinding(false);
  if (replacing && !finding) setReplacing(false);
  const openFind = useCallback(() => setFinding(true), []);
  const closeFind = useCallback(() => setFinding(false), []);
  const onFound = useCallback((nodeId: string) => {
    setFinding(false);
    dispatch({ type: 'nodeClick', nodeId });
  }, []);
  const findButton = useMemo(() => <FindButton onOpen={openFind} />, [openFind]);
  useEffect(() => {
    if (view !== 'editor') return;
    const onKeyDown = (event: KeyboardEvent) => {
      if (!(event.ctrlKey || event.metaKey) || event.altKey || event.shiftKey) return;
      const key = event.key.toLowerCase();
      if (key !== 'k' && key !== 'h') return;
      event.preventDefault();
      setFinding(true);
      // Ctrl+H opens the box at its replace part.
      if (key === 'h') setReplacing(true);
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [view]);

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
              onResume={opened > 0 ? onResume : null}
              recoveryNote={recovery !== undefined ? RECOVERY_NOTES[recovery] : null}
            />
          )}
          {view === 'news' && <NewsPage setView={setView} />}
          {view === 'changelog' && <ChangelogPage setView={setView} />}
          {view === 'downloads' && <DownloadsPage setView={setView} />}
          {view === 'editor' && (
            <>
              <div className="main-content">
                <div className="panel">
                  {finding && (
                    <FindNodeDialog
                      tree={file.tree}
                      onPick={onFound}
                      onClose={closeFind}
                      onReplace={operations.onReplace}
                      replacing={replacing}
                    />
                  )}
                  <DialogueEditor
                    file={file}
                    setFile={setFile}
                    history={history}
                    setHistory={setHistory}
                    onRenameNode={onRenameNode}
                    operations={operations}
                  />
                </div>
                <div className="panel-divider" />
                <div className="panel" ref={setChartSlot} />
              </div>
              <StatsSidebar file={file} onSaveDetails={onSaveDetails} onGoToNode={onNodeClick} />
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
        {/* Drawn into the editor's chart panel; kept here so that leaving the editor never
            tears a large chart down in one go. */}
        <DialogueChart
          slot={view === 'editor' ? chartSlot : null}
          documentKey={opened}
          tree={file.tree}
          rootId={file.rootId}
          speakerName={file.metadata.get('NPCName')}
          onNodeClick={onNodeClick}
          currentNodeId={history[history.length - 1] ?? ''}
          headingControls={findButton}
        />
      </div>
      <footer className="app-footer">
        <AppFooter />
        <ExportNotice />
        <PageNotice />
      </footer>
      <CloseQuestion state={state} dispatch={dispatch} />
    </div>
  );
}
