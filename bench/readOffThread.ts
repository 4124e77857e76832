// Whether reading a script in a worker could beat reading it in slices on the page's thread,
// in both engines: headless Chromium (the built page) and the real window (the automation
// build of the host). A worker reads as fast as the page's thread at best, and its document
// then has to cross to the page by structured clone and be built again there, in one piece
// on the page's thread. This prints, for each engine, the read in one go and in slices, and
// those two costs, each the least of a few rounds in one page.
//
//   npm run build && KVX_BUILD_DIR=build-automation bash scripts/build-host.sh -DKVX_AUTOMATION=ON -DKVX_BUILD_TESTS=OFF
//   npx tsx bench/readOffThread.ts [chromium|webkit|both] [shape] [nodes]
import { chromium } from '@playwright/test';
import { resolve } from 'node:path';
import config from '../playwright.config.ts';
import { startPageServer } from '../tests/e2e/support/pageServer.ts';
import { makeTestHome } from '../tests/window/support/home.ts';
import { stopAll } from '../tests/window/support/processes.ts';
import { Session, startDriver } from '../tests/window/support/webdriver.ts';
import { startXSession } from '../tests/window/support/x11.ts';
import type { DocumentShape } from './flowDocuments.ts';
import { pageScript } from './readerProbe.ts';

const [which = 'both', shape = 'branching chains', size = '20000'] = process.argv.slice(2);
const ROUNDS = 4;
const call = `window.kvxOffThread.offThreadCosts(${JSON.stringify(shape as DocumentShape)}, ${Number(size)}, ${ROUNDS})`;
const pause = (ms: number) => new Promise((done) => setTimeout(done, ms));

async function inChromium(script: string): Promise<Record<string, number>> {
  const server = await startPageServer('dist');
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: config.use?.launchOptions?.args ?? [],
  });
  try {
    const page = await browser.newPage();
    await page.goto(server.url);
    await page.evaluate(script);
    return await page.evaluate(call);
  } finally {
    await browser.close();
    await server.close();
  }
}

async function inWindow(script: string): Promise<Record<string, number>> {
  const home = makeTestHome();
  const x = await startXSession();
  const driver = await startDriver({ ...x.env, ...home.env, API_KEY: '' });
  const session = await Session.create(driver, resolve('build-automation/kvx-novaro'), [
    '--automation',
  ]);
  try {
    await session.navigate('kvx://localhost/');
    await session.execute(script);
    // From a timer of the page, not inside the driver's call (which ran slower there).
    await session.execute(
      `window.kvxCosts = null; setTimeout(async () => { window.kvxCosts = await ${call}; }, 0);`,
    );
    for (;;) {
      const costs = await session
        .execute<Record<string, number> | null>('return window.kvxCosts;')
        .catch(() => null);
      if (costs !== null) return costs;
      await pause(200);
    }
  } finally {
    await session.close().catch(() => undefined);
    await driver.close();
    await stopAll();
    await x.close();
    home.remove();
  }
}

const script = await pageScript('bench/readOffThreadPage.ts', 'kvxOffThread');
const engines = which === 'both' ? ['chromium', 'webkit'] : [which];
console.log(`${shape}, ${size} nodes: least of ${ROUNDS} rounds, milliseconds`);
for (const engine of engines) {
  const costs = engine === 'chromium' ? await inChromium(script) : await inWindow(script);
  const read = costs['read in one go']!;
  console.log(
    engine.padEnd(9),
    Object.entries(costs)
      .map(([name, ms]) => `${name} ${ms.toFixed(0)} (${(ms / read).toFixed(2)}x)`)
      .join(', '),
  );
}
