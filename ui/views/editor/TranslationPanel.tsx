import { useCallback, useEffect, useId, useRef, useState } from 'react';
import { runInSlices, type DialogueFile } from '../../document/index.ts';
import {
  STRINGS_FILE_NAME,
  NOT_A_TABLE,
  VOICE_FILE_NAME,
  languageCodeProblem,
  reportFindsAnything,
  stringTablePiecesInSteps,
  translateInSteps,
  translationReportText,
  voiceScriptPiecesInSteps,
} from '../../strings/index.ts';
import { downloadTable, tableBytes } from '../shell/downloadDialogue.ts';
import { showPageNotice } from '../shell/pageNotice.ts';
import { useDialogueFilePicker, type PickedText } from '../shell/useDialogueFilePicker.ts';
import './translationPanel.css';

interface Props {
  file: DialogueFile;
  /** Opens the translated dialogue as the document in hand, as a load does. */
  onTranslated: (file: DialogueFile) => void;
}

const CHANGED_MEANWHILE =
  'The dialogue changed while the table was read: nothing was loaded. Load the translation again.';
// Shorter slices than a load's: the table's steps are longer than the reader's, and the
// writer goes on working meanwhile.
const SLICES = { sliceMs: 20 };

const UNREADABLE = 'The file could not be read: nothing was loaded.';

/** The string table and the voice script out, a translated table back in. */
export function TranslationPanel({ file, onTranslated }: Props) {
  const [language, setLanguage] = useState('');
  const [status, setStatus] = useState<{ text: string; failed: boolean }>();
  const languageField = useRef<HTMLInputElement>(null);
  const languageId = useId();
  const statusId = useId();

  // The pick reads the document and the code as they are when the table comes in.
  const current = useRef({ file, language });
  useEffect(() => {
    current.current = { file, language };
  }, [file, language]);

  const refuse = useCallback((text: string) => {
    setStatus({ text, failed: true });
    showPageNotice({ text, tone: 'error' });
  }, []);

  const lastPick = useRef(0);
  const onPicked = useCallback(
    (picked: PickedText) => {
      const pick = ++lastPick.current;
      const { file: base, language: code } = current.current;
      void picked
        .then((text) => {
          if (pick !== lastPick.current) return undefined;
          if (text === '') return refuse(UNREADABLE);
          return runInSlices(translateInSteps(base, text, code.trim()), SLICES).then((result) => {
            if (pick !== lastPick.current) return;
            if (!result.ok) return refuse(result.message);
            if (current.current.file !== base) return refuse(CHANGED_MEANWHILE);
            onTranslated(result.file);
            const found = reportFindsAnything(result.report);
            const report = translationReportText(code.trim(), result.report);
            setStatus({ text: report, failed: false });
            // Findings stay until dismissed, so a translator can go through them.
            showPageNotice({ text: report, tone: found ? 'error' : 'info' });
          });
        })
        .catch((error: unknown) => {
          console.error('Translation failed:', error);
          refuse('The translation could not be loaded: nothing was changed.');
        });
    },
    [onTranslated, refuse],
  );
  const onEmpty = useCallback(() => {
    lastPick.current++;
    refuse(NOT_A_TABLE);
  }, [refuse]);
  const { open, inputProps } = useDialogueFilePicker(onPicked, '.csv,text/csv', onEmpty);

  const onLoad = () => {
    const problem = languageCodeProblem(language.trim());
    if (problem !== undefined) {
      setStatus({ text: problem, failed: true });
      languageField.current?.focus();
      return;
    }
    open();
  };

  return (
    <section className="translation" aria-labelledby={`${languageId}-heading`}>
      <hr />
      <h3 id={`${languageId}-heading`}>TRANSLATION</h3>
      <div className="translation-controls">
        <button
          type="button"
          className="toolbar-button"
          onClick={() =>
            void downloadTable(
              stringTablePiecesInSteps(file, tableBytes),
              STRINGS_FILE_NAME,
              SLICES,
            )
          }
        >
          [ Export Strings ]
        </button>
        <button
          type="button"
          className="toolbar-button"
          onClick={() =>
            void downloadTable(voiceScriptPiecesInSteps(file, tableBytes), VOICE_FILE_NAME, SLICES)
          }
        >
          [ Export Voice Script ]
        </button>
        <label htmlFor={languageId}>Language</label>
        <input
          ref={languageField}
          id={languageId}
          type="text"
          autoComplete="off"
          spellCheck={false}
          placeholder="fr"
          maxLength={35}
          value={language}
          aria-describedby={status !== undefined ? statusId : undefined}
          onChange={(event) => setLanguage(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === 'Enter') onLoad();
          }}
        />
        <button type="button" className="toolbar-button" onClick={onLoad}>
          [ Load Translation ]
        </button>
        <input {...inputProps} aria-label="Translated string table" />
      </div>
      <p
        id={statusId}
        className={status?.failed === true ? 'translation-status failed' : 'translation-status'}
        role="status"
      >
        {status?.text}
      </p>
    </section>
  );
}
