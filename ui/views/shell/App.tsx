import { useCallback, useEffect, useMemo, useReducer, useState } from 'react';
import { problemNodeIds } from '../../document/index.ts';
import { DialogueChart } from '../../flow/index.ts';
import { PlayerView } from '../../playtest/PlayerView.tsx';
import { TestSetup } from '../../playtest/TestSetup.tsx';
import { AppFooter } from './AppFooter.tsx';
import { AppHeader } from './AppHeader.tsx';
import { INITIAL_UNDOABLE_STATE, canRedo, canUndo, undoableReducer } from '../state/undoHistory.ts';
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
import { useProblems } from '../editor/useProblems.ts';
import { Toolbar } from './Toolbar.tsx';
import { UndoControls } from '../editor/UndoControls.tsx';
import { useUndoKeys } from './useUndoKeys.ts';
import { useAppHandlers } from './useAppHandlers.ts';
import { useFocusFollowsView } from './useFocusFollowsView.ts';
import { useInputFirst } from './useInputFirst.ts';
import { RECOVERY_NOTES, useRecoveryCopy } from './useRecoveryCopy.ts';
import type { ViewId } from '../state/viewIds.ts';

const TOOLBAR_VIEWS: ReadonlySet<ViewId> = new Set(['editor', 'test_setup', 'player_view']);

/**
 * The root view: owns all application state. Every handler goes through one reducer,
 * so each change is applied to the latest state, never to what a view saw earlier.
 */
export function App() {
  const [undoable, dispatch] = useReducer(undoableReducer, INITIAL_UNDOABLE_STATE);
  const state = undoable.present;
  const { file, view, history, importError, testSnapshot, opened, recovery } = state;
  const problems = useProblems(file);
  // The chart marks the problems' nodes while their list is open.
  const [problemsOpen, setProblemsOpen] = useState(false);
  useFocusFollowsView(view, history);
  useInputFirst();
  useRecoveryCopy(state, dispatch);
  useUndoKeys(view === 'editor', dispatch, file, {
    undo: canUndo(undoable),
    redo: canRedo(undoable),
  });
  const {
    setView,
    setFile,
    setHistory,
    onNew,
    onImport,
    onMainMenu,
    onResume,
    onTest,
    onStartTest,
    onCancel,
    onExit,
    onNodeClick,
    onRenameNode,
    onSaveDetails,
    onTranslated,
    onUndo,
    onRedo,
  } = useAppHandlers(dispatch);
  const operations = useDocumentOperations(state, dispatch);
  const [chartSlot, setChartSlot] = useState<HTMLElement | null>(null);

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
                    headerControls={
                      <UndoControls
                        canUndo={canUndo(undoable)}
                        canRedo={canRedo(undoable)}
                        onUndo={onUndo}
                        onRedo={onRedo}
                      />
                    }
                    operations={operations}
                  />
                </div>
                <div className="panel-divider" />
                <div className="panel" ref={setChartSlot} />
              </div>
              <StatsSidebar
                file={file}
                problems={problems}
                problemsOpen={problemsOpen}
                onProblemsOpen={setProblemsOpen}
                onSaveDetails={onSaveDetails}
                onGoToNode={onNodeClick}
                onTranslated={onTranslated}
              />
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
          problemNodeIds={problemsOpen && problems ? problemNodeIds(problems) : undefined}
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
