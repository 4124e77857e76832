/** The event on `window` by which the host tells the page how an export ended. */
export const EXPORT_OUTCOME_EVENT = 'kvx-export';

/** Saved under `fileName` in `folder`; `id` asks the host to show that folder. Or failed, with why. */
export type ExportOutcome =
  | { readonly ok: true; readonly id: number; readonly fileName: string; readonly folder: string }
  | { readonly ok: false; readonly message: string };

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null;

/** The outcome the event's detail describes, or undefined when it is no outcome the host sends. */
export function readExportOutcome(detail: unknown): ExportOutcome | undefined {
  if (!isRecord(detail)) return undefined;
  const { ok, id, fileName, folder, message } = detail;
  if (ok === true) {
    if (!Number.isInteger(id) || typeof fileName !== 'string' || typeof folder !== 'string')
      return undefined;
    return { ok, id: id as number, fileName, folder };
  }
  if (ok === false && typeof message === 'string') return { ok, message };
  return undefined;
}
