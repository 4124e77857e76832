import Papa from 'papaparse';
import type { Steps } from '../document/steps.ts';

/**
 * The tables go out as spreadsheet programs read them best: UTF-8 with a byte-order mark, comma
 * separated, CR LF line ends, a cell quoted only where it has to be.
 */
export const BYTE_ORDER_MARK = '\ufeff';
const LINE_END = '\r\n';

/**
 * Formula safety. A spreadsheet program takes a cell that starts with "=", "+", "-", "@", a tab
 * or a CR for a formula. Such a cell goes out with an apostrophe in front, which spreadsheets
 * treat as "this is text". So that a text that itself begins with apostrophes and then one of
 * those characters comes back exact, the apostrophe is put before any number of leading
 * apostrophes too, and the reader takes one apostrophe off exactly the cells that then start
 * with one or more apostrophes and such a character. Every other cell is read as it stands, so a
 * spreadsheet that dropped the apostrophe on saving gives the same text back as well.
 */
const NEEDS_APOSTROPHE = /^'*[=+\-@\t\r]/;
const HAS_APOSTROPHE = /^'+[=+\-@\t\r]/;

export function unescapeCell(cell: string): string {
  return HAS_APOSTROPHE.test(cell) ? cell.slice(1) : cell;
}

/** How many rows are written between two pauses (a few milliseconds of work). */
export const ROWS_PER_STEP = 512;

const WRITE_OPTIONS = {
  newline: LINE_END,
  escapeFormulae: NEEDS_APOSTROPHE,
  header: false,
} as const;

/**
 * A CSV text made a batch of rows at a time, each batch handed to `toPiece` as soon as it is
 * written: a download turns each into bytes at once, so the many small strings of a large
 * table never live long (the collector clears them cheaply) and are never joined.
 */
export class CsvPieces<Piece> {
  readonly pieces: Piece[] = [];
  readonly #toPiece: (text: string) => Piece;

  constructor(header: readonly string[], toPiece: (text: string) => Piece) {
    this.#toPiece = toPiece;
    this.pieces.push(
      toPiece(`${BYTE_ORDER_MARK}${Papa.unparse([[...header]], WRITE_OPTIONS)}${LINE_END}`),
    );
  }

  add(rows: string[][]): void {
    if (rows.length > 0)
      this.pieces.push(this.#toPiece(`${Papa.unparse(rows, WRITE_OPTIONS)}${LINE_END}`));
  }
}

/** The rows as CSV text, header first, each row's cells made by `cellsOf`. */
export function* writeCsvInSteps<Row>(
  header: readonly string[],
  rows: readonly Row[],
  cellsOf: (row: Row) => string[],
): Steps<string> {
  return (yield* writeCsvPiecesInSteps(header, rows, cellsOf, (text) => text)).join('');
}

/** writeCsvInSteps in pieces (see CsvPieces); pauses after every ROWS_PER_STEP rows. */
export function* writeCsvPiecesInSteps<Row, Piece>(
  header: readonly string[],
  rows: readonly Row[],
  cellsOf: (row: Row) => string[],
  toPiece: (text: string) => Piece,
): Steps<Piece[]> {
  const out = new CsvPieces(header, toPiece);
  for (let start = 0; start < rows.length; start += ROWS_PER_STEP) {
    yield;
    out.add(rows.slice(start, start + ROWS_PER_STEP).map(cellsOf));
  }
  return out.pieces;
}

export interface CsvContent {
  /** The header's cells. */
  readonly header: readonly string[];
  /** Every row after the header, rows with only empty cells left out, cells unescaped. */
  readonly rows: readonly (readonly string[])[];
}

/** Why a text is no table; the message is for the writer. */
export class CsvError extends Error {}

/** Characters read between two pauses (papaparse reads that much at a time). */
const CHARACTERS_PER_STEP = 1 << 16;

/**
 * Reads a CSV text: with or without a byte-order mark, CR LF, LF or CR line ends, and the
 * separator that the header line uses among comma, semicolon and tab (spreadsheets in many
 * languages save with semicolons). `headerHas` names a cell that the header must hold; the
 * separator that gives such a header wins; without one the content is empty. Throws CsvError
 * for a broken quote.
 */
export function* readCsvInSteps(text: string, headerHas: string): Steps<CsvContent> {
  const body = text.startsWith(BYTE_ORDER_MARK) ? text.slice(1) : text;
  const delimiter = headerDelimiter(body, headerHas);
  if (delimiter === undefined) return { header: [], rows: [] };
  let header: string[] | undefined;
  const rows: string[][] = [];
  let rowCount = 0;
  // The row of the file (1 for the header) where a quote goes wrong.
  let failedRow: number | undefined;
  let parser: Papa.Parser | undefined;
  let complete = false;
  // Papaparse reads one chunk per call of `chunk`, and a pause there holds it until resume():
  // the reading goes on one step at a time.
  Papa.parse<string[]>(body, {
    delimiter,
    newline: lineEndOf(body),
    chunkSize: CHARACTERS_PER_STEP,
    chunk(results: Papa.ParseResult<string[]>, handle: Papa.Parser) {
      const failure = results.errors.find((error) => error.type === 'Quotes');
      if (failure !== undefined) failedRow ??= rowCount + (failure.row ?? 0) + 1;
      rowCount += results.data.length;
      for (const row of results.data) {
        if (header === undefined) header = row.map((cell) => unescapeCell(cell).trim());
        else if (row.some((cell) => cell !== '')) rows.push(row.map(unescapeCell));
      }
      parser = handle;
      handle.pause();
    },
    complete() {
      complete = true;
    },
  });
  while (!complete && failedRow === undefined && parser !== undefined) {
    yield;
    parser.resume();
  }
  if (failedRow !== undefined) {
    throw new CsvError(`row ${failedRow} has a quote that is not closed or stands inside a cell`);
  }
  return { header: header ?? [], rows };
}

// The header line has no quoted line breaks: its own line end is the file's.
function lineEndOf(body: string): '\r\n' | '\n' | '\r' {
  const at = body.search(/[\r\n]/);
  if (at < 0 || body[at] === '\n') return '\n';
  return body[at + 1] === '\n' ? '\r\n' : '\r';
}

const DELIMITERS = [',', ';', '\t'] as const;

function headerDelimiter(body: string, headerHas: string): string | undefined {
  const lineEnd = body.search(/[\r\n]/);
  const line = lineEnd < 0 ? body : body.slice(0, lineEnd);
  const wanted = headerHas.toLowerCase();
  return DELIMITERS.find((delimiter) =>
    (Papa.parse<string[]>(line, { delimiter }).data[0] ?? []).some(
      (cell) => cell.trim().toLowerCase() === wanted,
    ),
  );
}
