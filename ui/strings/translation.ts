import { KeyedMap } from '../document/keyedMap.ts';
import { setMetadataValue } from '../document/metadata.ts';
import type { DialogueFile, DialogueNode } from '../document/model.ts';
import type { Steps } from '../document/steps.ts';
import { CsvError, readCsvInSteps } from './csv.ts';
import { parseResponseStringId, responseStringId, type StringKind } from './stringTable.ts';

export const LANGUAGE_KEY = 'Language';

/** What a translation brought: each list holds row ids in the table's or the script's order. */
export interface TranslationReport {
  /** Rows whose id (with its kind) the dialogue does not have. */
  readonly unknownIds: readonly string[];
  /** Texts of the dialogue (not empty) with no row or an empty translation: they stay as they were. */
  readonly untranslated: readonly string[];
  /** Rows whose `text` is no longer the dialogue's: the translation may be out of date. */
  readonly changedTexts: readonly string[];
  /** Rows after the first for the same text: only the first one counts. */
  readonly repeatedIds: readonly string[];
}

export type TranslationResult =
  | { readonly ok: true; readonly file: DialogueFile; readonly report: TranslationReport }
  | { readonly ok: false; readonly message: string };

const REQUIRED_COLUMNS = ['id', 'kind', 'text', 'translation'] as const;

/** A short language code such as "fr", "pt-BR" or "zh-Hant". */
const LANGUAGE_CODE = /^[A-Za-z]{2,8}(?:[-_][A-Za-z0-9]{1,8})*$/;

export function languageCodeProblem(code: string): string | undefined {
  if (code === '') return 'Enter the language code first, such as "fr".';
  if (!LANGUAGE_CODE.test(code)) {
    return `"${code}" is no language code: use letters, digits and "-", such as "fr" or "pt-BR".`;
  }
  return undefined;
}

interface TableRow {
  readonly id: string;
  readonly kind: string;
  readonly text: string;
  readonly translation: string;
}

/** How many rows or nodes go between two pauses. */
const ITEMS_PER_STEP = 512;

/**
 * The dialogue with the table's translations in place of its texts and "Language" set to
 * `language`: the same nodes, ids, links, flags, values and metadata otherwise. A text keeps its
 * own wording where the table has no row for it or an empty translation. A text that is not a
 * string table (or a bad language code) gives the reason instead, and nothing is changed.
 */
export function* translateInSteps(
  file: DialogueFile,
  tableText: string,
  language: string,
): Steps<TranslationResult> {
  const languageProblem = languageCodeProblem(language);
  if (languageProblem !== undefined) return { ok: false, message: languageProblem };
  let rows: TableRow[] | undefined;
  try {
    rows = yield* readTableInSteps(tableText);
  } catch (error) {
    if (error instanceof CsvError) {
      return { ok: false, message: `This file is not a string table: ${error.message}.` };
    }
    throw error;
  }
  if (rows === undefined) return { ok: false, message: NOT_A_TABLE };
  if (rows.some(hasReplacement) && !(yield* dialogueHasReplacement(file))) {
    return { ok: false, message: NOT_UTF8 };
  }

  // line: node id -> row; response: node id -> position -> row.
  const lines = new Map<string, TableRow>();
  const responses = new Map<string, Map<number, TableRow>>();
  const unknownIds: string[] = [];
  const changedTexts: string[] = [];
  const repeatedIds: string[] = [];
  let count = 0;
  for (const row of rows) {
    if (++count % ITEMS_PER_STEP === 0) yield;
    const current = currentText(file, row);
    if (current === undefined) {
      unknownIds.push(row.id);
      continue;
    }
    if (!claim(lines, responses, row)) {
      repeatedIds.push(row.id);
      continue;
    }
    if (row.text !== current) changedTexts.push(row.id);
  }

  const untranslated: string[] = [];
  const translated = (row: TableRow | undefined, id: string, text: string) => {
    if (row === undefined || row.translation === '') {
      // An empty text has nothing to translate.
      if (text !== '') untranslated.push(id);
      return text;
    }
    return row.translation;
  };
  // One new map rather than a replacement per node: far less for the collector to clear away.
  const tree = KeyedMap.builder<DialogueNode>();
  count = 0;
  for (const node of file.tree.values()) {
    if (++count % ITEMS_PER_STEP === 0) yield;
    const line = translated(lines.get(node.id), node.id, node.line);
    const byPosition = responses.get(node.id);
    let changed = line !== node.line;
    const options = node.options.map((option, index) => {
      const text = translated(
        byPosition?.get(index),
        responseStringId(node.id, index),
        option.playertext,
      );
      if (text === option.playertext) return option;
      changed = true;
      return { ...option, playertext: text };
    });
    tree.set(node.id, changed ? { ...node, line, options } : node);
  }
  return {
    ok: true,
    file: setMetadataValue({ ...file, tree: tree.build() }, LANGUAGE_KEY, language),
    report: { unknownIds, untranslated, changedTexts, repeatedIds },
  };
}

// Spreadsheets on Windows save a plain "CSV" in the system's code page; read as UTF-8, each
// letter beyond ASCII becomes U+FFFD, and every such translation would be lost.
const NOT_UTF8 =
  'This table is not saved as UTF-8 (letters came out as "\ufffd"): save it as "CSV UTF-8" and load it again.';

const hasReplacement = (row: TableRow) =>
  row.translation.includes('\ufffd') || row.text.includes('\ufffd');

function* dialogueHasReplacement(file: DialogueFile): Steps<boolean> {
  let count = 0;
  for (const node of file.tree.values()) {
    if (node.line.includes('\ufffd')) return true;
    if (node.options.some((option) => option.playertext.includes('\ufffd'))) return true;
    if (++count % ITEMS_PER_STEP === 0) yield;
  }
  return false;
}

export const NOT_A_TABLE = `This file is not a string table: it needs the columns ${REQUIRED_COLUMNS.join(', ')}.`;

function* readTableInSteps(text: string): Steps<TableRow[] | undefined> {
  const { header, rows } = yield* readCsvInSteps(text, 'id');
  const lower = header.map((cell) => cell.toLowerCase());
  const [id, kind, source, translation] = REQUIRED_COLUMNS.map((name) => lower.indexOf(name));
  if ([id, kind, source, translation].some((at) => at === undefined || at < 0)) return undefined;
  const table: TableRow[] = [];
  for (const cells of rows) {
    table.push({
      id: cells[id as number] ?? '',
      kind: (cells[kind as number] ?? '').trim().toLowerCase(),
      text: cells[source as number] ?? '',
      translation: cells[translation as number] ?? '',
    });
    if (table.length % ITEMS_PER_STEP === 0) yield;
  }
  return table;
}

function currentText(file: DialogueFile, row: TableRow): string | undefined {
  const kind = row.kind as StringKind;
  if (kind === 'line') return file.tree.get(row.id)?.line;
  if (kind !== 'response') return undefined;
  const place = parseResponseStringId(row.id);
  if (place === undefined) return undefined;
  return file.tree.get(place.nodeId)?.options[place.index]?.playertext;
}

/** Files the row under its text; false when an earlier row has that text already. */
function claim(
  lines: Map<string, TableRow>,
  responses: Map<string, Map<number, TableRow>>,
  row: TableRow,
): boolean {
  if (row.kind === 'line') {
    if (lines.has(row.id)) return false;
    lines.set(row.id, row);
    return true;
  }
  const place = parseResponseStringId(row.id) as { nodeId: string; index: number };
  let byPosition = responses.get(place.nodeId);
  if (byPosition === undefined) {
    byPosition = new Map();
    responses.set(place.nodeId, byPosition);
  }
  if (byPosition.has(place.index)) return false;
  byPosition.set(place.index, row);
  return true;
}

/** The report as a few sentences for the writer: empty lists are left out. */
export function translationReportText(language: string, report: TranslationReport): string {
  const parts = [`Translation "${language}" loaded.`];
  const list = (label: string, ids: readonly string[]) => {
    if (ids.length > 0) parts.push(`${label} (${ids.length}): ${listed(ids)}.`);
  };
  list('Rows with ids the dialogue does not have', report.unknownIds);
  list('Texts with no translation', report.untranslated);
  list('Texts changed since the export (translation may be out of date)', report.changedTexts);
  list('Repeated rows (the first one counts)', report.repeatedIds);
  return parts.join(' ');
}

const LISTED = 10;

function listed(ids: readonly string[]): string {
  const shown = ids.slice(0, LISTED).join(', ');
  return ids.length > LISTED ? `${shown} and ${ids.length - LISTED} more` : shown;
}

export function reportFindsAnything(report: TranslationReport): boolean {
  return (
    report.unknownIds.length +
      report.untranslated.length +
      report.changedTexts.length +
      report.repeatedIds.length >
    0
  );
}
