import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, expect, test } from 'vitest';
import { writeDialogueScript } from '../../ui/document/index.ts';
import { generateDocument, type DocumentShape } from '../../bench/flowDocuments.ts';
import { layoutDialogueFlow } from '../../ui/flow/model/layoutDialogueFlow.ts';
import { chartCoverage, ringPixels } from '../e2e/support/chartCoverage.ts';
import { startAutomatedApp, type AutomatedApp } from './support/automatedApp.ts';
import { WINDOW_TITLE } from './support/binaries.ts';
import { clickButton, openStartPage, pickFile, waitForEditorAt } from './support/page.ts';
import { poll } from './support/poll.ts';
import { screenshotPixels, screenshotWindow, windowsTitled, x } from './support/x11.ts';

// A large script in the real window: its chart is one painted picture, and Ctrl + wheel zooms it.

let app: AutomatedApp;
let folder: string;

beforeAll(async () => {
  app = await startAutomatedApp({ apiKey: '' });
  folder = mkdtempSync(join(tmpdir(), 'kvx-chart-'));
});

afterAll(async () => {
  await app?.close();
  rmSync(folder, { recursive: true, force: true });
});

/** The chart panel's drawing area in window pixels. */
const drawingArea = () =>
  app.session.execute<{ x: number; y: number; width: number; height: number }>(
    "const r = document.querySelector('.visualizer-wrapper svg').getBoundingClientRect(); return { x: r.x, y: r.y, width: r.width, height: r.height };",
  );

test('a large chart is painted as one picture, and Ctrl + wheel zooms it around the pointer', async () => {
  const { session, xsession } = app;
  await session.command('POST', '/window/rect', { width: 800, height: 600 });
  const path = join(folder, 'large.npd');
  writeFileSync(path, writeDialogueScript(generateDocument('branching chains', 2000)));
  await openStartPage(session);
  await clickButton(session, '[ NEW DIALOGUE ]');
  await waitForEditorAt(session, 'root');
  await pickFile(session, path);
  await waitForEditorAt(session, 'n0');
  await poll('the picture', async () =>
    (await session.execute<boolean>(
      "return !!document.querySelector('.visualizer-wrapper canvas') && !!document.querySelector('.flow-progress-done');",
    ))
      ? true
      : undefined,
  );
  expect(await session.execute('return document.querySelectorAll("g.flow-node").length;')).toBe(0);

  // The screen itself shows the picture: many pixels in the drawing area differ from its corner.
  const [window] = await windowsTitled(xsession, WINDOW_TITLE);
  await screenshotWindow(xsession, window!, join(folder, 'picture.png'));
  const area = await drawingArea();
  const shot = await screenshotPixels(xsession, window!);
  const pixel = (px: number, py: number) => {
    const at = (Math.round(py) * shot.width + Math.round(px)) * 3;
    return shot.rgb.subarray(at, at + 3).join(',');
  };
  const background = pixel(area.x + 2, area.y + 2);
  let painted = 0;
  for (let py = area.y; py < area.y + area.height; py += 2) {
    for (let px = area.x; px < area.x + area.width; px += 2) {
      if (pixel(px, py) !== background) painted++;
    }
  }
  expect(painted).toBeGreaterThan(200);

  // Ctrl + wheel up over the chart zooms in: the view box narrows and "[ FIT ]" shows.
  const fitted = await session.execute<string>(
    "return document.querySelector('.visualizer-wrapper svg').getAttribute('viewBox');",
  );
  const [left, top] = (await x(xsession, 'xdotool', ['getwindowgeometry', '--shell', window!]))
    .split('\n')
    .filter((line) => /^[XY]=/.test(line))
    .map((line) => Number(line.split('=')[1]));
  await x(xsession, 'xdotool', [
    'mousemove',
    String(left! + area.x + area.width / 2),
    String(top! + area.y + area.height / 2),
  ]);
  await x(xsession, 'xdotool', ['keydown', 'ctrl', 'click', '--repeat', '5', '4', 'keyup', 'ctrl']);
  const zoomed = await poll('the zoom', async () => {
    const box = await session.execute<string>(
      "return document.querySelector('.visualizer-wrapper svg').getAttribute('viewBox');",
    );
    return box !== fitted ? box : undefined;
  });
  expect(Number(zoomed.split(' ')[2])).toBeLessThan(Number(fitted.split(' ')[2]));
  expect(
    await session.execute(
      "return [...document.querySelectorAll('button')].some((b) => b.textContent === '[ FIT ]');",
    ),
  ).toBe(true);
  await screenshotWindow(xsession, window!, join(folder, 'zoomed.png'));
  if (process.env.KVX_KEEP_SCREENSHOTS) {
    for (const name of ['picture.png', 'zoomed.png'])
      writeFileSync(join(process.env.KVX_KEEP_SCREENSHOTS, name), readPng(join(folder, name)));
  }
});

test('zoomed in to read, an id keeps its underscore: it leaves a mark where it stands in the box', async () => {
  const { session, xsession } = app;
  await session.command('POST', '/window/rect', { width: 800, height: 600 });
  const path = join(folder, 'underscore.npd');
  writeFileSync(
    path,
    [
      'NPCName "Gatekeeper"',
      '',
      'Node "gate_greeting"',
      'notes ""',
      'is_wtg = false',
      '{',
      'NPCText "Halt."',
      '}',
      '',
    ].join('\n'),
  );
  await openStartPage(session);
  await clickButton(session, '[ NEW DIALOGUE ]');
  await waitForEditorAt(session, 'root');
  await pickFile(session, path);
  await waitForEditorAt(session, 'gate_greeting');
  // Z with the chart focused: the box at the scale where its texts read; M hides the map.
  for (const key of ['z', 'm']) {
    await session.execute(
      "const svg = document.querySelector('.visualizer-wrapper svg'); svg.focus(); svg.dispatchEvent(new KeyboardEvent('keydown', { key: arguments[0], bubbles: true }));",
      [key],
    );
  }
  // From there out, step by step, to where the id is a few pixels high.
  const found: number[] = [];
  for (let step = 0; step < 5; step++) {
    if (step > 0) {
      await session.execute(
        "document.querySelector('.visualizer-wrapper svg').dispatchEvent(new KeyboardEvent('keydown', { key: '-', bubbles: true }));",
      );
    }
    const areas = await poll('the id in the box', () =>
      session
        .execute<{ mark: number[]; blank: number[] } | null>(
          `const id = document.querySelector('.node-id');
         if (!id || document.querySelector('.flow-map')) return null;
         const text = id.firstChild;
         const at = text.textContent.indexOf('_');
         const range = document.createRange();
         range.setStart(text, at);
         range.setEnd(text, at + 1);
         const glyph = range.getBoundingClientRect();
         const line = id.getBoundingClientRect();
         const block = id.parentElement.getBoundingClientRect();
         const height = Math.min(glyph.height + 2, block.bottom - glyph.y + 2);
         return {
           mark: [glyph.x, glyph.y, glyph.width, height],
           blank: [line.right - glyph.width - 2, glyph.y, glyph.width, height],
         };`,
        )
        .then((found) => found ?? undefined),
    );
    await new Promise((resolve) => setTimeout(resolve, 500));
    const [window] = await windowsTitled(xsession, WINDOW_TITLE);
    await screenshotWindow(xsession, window!, join(folder, `underscore-${step}.png`));
    if (process.env.KVX_KEEP_SCREENSHOTS) {
      writeFileSync(
        join(process.env.KVX_KEEP_SCREENSHOTS, `underscore-${step}.png`),
        readPng(join(folder, `underscore-${step}.png`)),
      );
    }
    const shot = await screenshotPixels(xsession, window!);
    /** Pixels of a rectangle of the screenshot whose channels differ from the other's by over 24. */
    const cells = ([x0, y0, w, h]: number[]) => {
      const out: number[] = [];
      for (let y = Math.floor(y0!); y < Math.ceil(y0! + h!); y++) {
        for (let x = Math.floor(x0!); x < Math.ceil(x0! + w!); x++) {
          const at = (y * shot.width + x) * 3;
          out.push(shot.rgb[at]!, shot.rgb[at + 1]!, shot.rgb[at + 2]!);
        }
      }
      return out;
    };
    const drawn = cells(areas.mark);
    const empty = cells([...areas.blank.slice(0, 2), ...areas.mark.slice(2)]);
    let differing = 0;
    for (let i = 0; i < drawn.length; i += 3) {
      const most = Math.max(
        Math.abs(drawn[i]! - empty[i]!),
        Math.abs(drawn[i + 1]! - empty[i + 1]!),
        Math.abs(drawn[i + 2]! - empty[i + 2]!),
      );
      if (most > 24) differing++;
    }
    found.push(differing);
  }
  expect(
    found.every((differing) => differing > 0),
    String(found),
  ).toBe(true);
});

const OVERVIEW_SCRIPTS: readonly [DocumentShape, number][] = [
  ['wide tree', 200],
  ['long chain', 1000],
  ['wide tree', 20_000],
  ['long chain', 20_000],
  ['branching chains', 50_000],
];

test('at the fit, every box of five scripts leaves a mark that stands out, and the current node has its ring', async () => {
  const { session, xsession } = app;
  await session.command('POST', '/window/rect', { width: 800, height: 600 });
  const [window] = await windowsTitled(xsession, WINDOW_TITLE);
  for (const [shape, size] of OVERVIEW_SCRIPTS) {
    const script = generateDocument(shape, size);
    const layout = layoutDialogueFlow(script.tree, script.rootId);
    const path = join(folder, `overview-${size}.npd`);
    writeFileSync(path, writeDialogueScript(script));
    await openStartPage(session);
    await clickButton(session, '[ NEW DIALOGUE ]');
    await waitForEditorAt(session, 'root');
    await pickFile(session, path);
    await waitForEditorAt(session, 'n0');
    await poll(
      'the picture',
      async () =>
        (await session.execute<boolean>(
          "return !!document.querySelector('.visualizer-wrapper canvas') && !!document.querySelector('.flow-progress-done');",
        ))
          ? true
          : undefined,
      { timeoutMs: 120_000 },
    );
    // The picture is painted in slices after the frame that asks for it.
    await new Promise((resolve) => setTimeout(resolve, 1000));
    const area = await drawingArea();
    const [a, d, e, f] = await session.execute<[number, number, number, number]>(
      "const m = document.querySelector('.visualizer-wrapper svg').getScreenCTM(); return [m.a, m.d, m.e, m.f];",
    );
    const name = `overview-${shape.replace(/ /g, '-')}-${size}.png`;
    await screenshotWindow(xsession, window!, join(folder, name));
    if (process.env.KVX_KEEP_SCREENSHOTS) {
      writeFileSync(join(process.env.KVX_KEEP_SCREENSHOTS, name), readPng(join(folder, name)));
    }
    const shot = await screenshotPixels(xsession, window!);
    const pixels = { data: shot.rgb, width: shot.width, height: shot.height, channels: 3 };
    const centres = layout.nodes.map((node) => ({ x: a * (node.x + 100) + e, y: d * node.y + f }));
    const inner = {
      x: Math.ceil(area.x),
      y: Math.ceil(area.y),
      width: Math.floor(area.width),
      height: Math.floor(area.height),
    };
    const coverage = chartCoverage(pixels, inner, centres);
    expect(coverage.cells, name).toBeGreaterThan(0);
    expect(coverage.blankExamples, name).toEqual([]);
    const root = centres[layout.indexById.get('n0')!]!;
    expect(ringPixels(pixels, root, 5, 10, [0x2b, 0xff, 0x8b]), name).toBeGreaterThan(20);
  }
}, 600_000);

function readPng(file: string): Buffer {
  return readFileSync(file);
}
