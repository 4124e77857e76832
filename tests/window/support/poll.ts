/**
 * Asks `probe` again every `intervalMs` until it gives a value other than undefined; fails with
 * `what` after `timeoutMs`. The window shows up, paints and closes at its own pace.
 */
export async function poll<T>(
  what: string,
  probe: () => Promise<T | undefined> | T | undefined,
  { timeoutMs = 20_000, intervalMs = 100 } = {},
): Promise<T> {
  const deadline = Date.now() + timeoutMs;
  let lastError: unknown;
  for (;;) {
    try {
      const value = await probe();
      if (value !== undefined) return value;
    } catch (error) {
      lastError = error;
    }
    if (Date.now() > deadline) {
      const reason = lastError instanceof Error ? ` (last error: ${lastError.message})` : '';
      throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}${reason}`);
    }
    await new Promise((resolve) => setTimeout(resolve, intervalMs));
  }
}

/** Checks that `probe` holds on every look during `ms`: for things that must not happen. */
export async function holdsFor(
  ms: number,
  probe: () => Promise<boolean>,
  intervalMs = 100,
): Promise<boolean> {
  const deadline = Date.now() + ms;
  while (Date.now() < deadline) {
    if (!(await probe())) return false;
    await new Promise((resolve) => setTimeout(resolve, intervalMs));
  }
  return true;
}
