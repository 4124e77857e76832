// The reader's own time, measured in the page of either engine: bench/readerPage.ts bundled
// into one classic script that a bench runs through the driver (scripts a driver runs are not
// the page's own, so the page's Content-Security-Policy does not stop them).
import { join, resolve } from 'node:path';
import { build, type Rolldown } from 'vite';

/**
 * The script that adds the reader's probe to a page (bench/readerPage.ts): a file picked into
 * its input is read once, timed by phase, then `warmRounds` times more. `source` is the tree the
 * probe and the reader come from (this one by default), so an older reader can be measured.
 */
export async function readerProbeScript(warmRounds: number, source = '.'): Promise<string> {
  const probe = await pageScript(join(source, 'bench/readerPage.ts'), 'kvxReader');
  return `${probe}\nkvxReader.install(${warmRounds});`;
}

/** The module `entry` as a classic script that sets `window[name]` to its exports. */
export async function pageScript(entry: string, name: string): Promise<string> {
  const output = (await build({
    configFile: false,
    logLevel: 'silent',
    build: {
      write: false,
      lib: { entry: resolve(entry), formats: ['iife'], name },
    },
  })) as Rolldown.RolldownOutput | Rolldown.RolldownOutput[];
  const chunk = [output].flat()[0]!.output[0];
  return `${chunk.code}\nwindow.${name} = ${name};`;
}
