import type { Locator, Page } from '@playwright/test';
import { test, expect } from './support/fixtures.ts';
import { button, openNewDialogue } from './support/views.ts';

test.afterEach(({ consoleErrors }) => {
  expect(consoleErrors).toEqual([]);
});

/** The computed values of `properties` for the element. */
function styleOf(locator: Locator, properties: string[]) {
  return locator.evaluate(
    (element, names) =>
      Object.fromEntries(
        names.map((name) => [name, getComputedStyle(element).getPropertyValue(name)]),
      ),
    properties,
  );
}

const AMBER = 'rgb(255, 200, 87)';
const GREEN = 'rgb(43, 255, 139)';
const BACKGROUND = 'rgb(21, 20, 16)';
const BORDER = 'rgb(58, 53, 41)';
const HIGHLIGHT = 'rgb(111, 101, 79)';

test('declares every theme token on the root', async ({ page }) => {
  await page.goto('/');
  // Colours are compared as the browser resolves them, whatever notation the sheet keeps.
  const tokens = await page.evaluate(() => {
    const probe = document.createElement('span');
    document.body.append(probe);
    const resolve = (name: string) => {
      probe.style.color = `var(${name})`;
      return getComputedStyle(probe).color;
    };
    const raw = (name: string) =>
      getComputedStyle(document.documentElement).getPropertyValue(name).trim();
    const colours = [
      '--bg-color',
      '--panel-bg-color',
      '--border-color',
      '--border-highlight',
      '--text-color-primary',
      '--text-color-secondary',
      '--text-color-header',
      '--accent-color-primary',
      '--accent-color-secondary',
      '--error-color',
    ];
    const result = Object.fromEntries(colours.map((name) => [name, resolve(name)]));
    probe.remove();
    for (const name of ['--font-sans-serif', '--font-special-elite', '--border-radius']) {
      result[name] = raw(name);
    }
    return result;
  });
  expect(tokens).toEqual({
    '--bg-color': BACKGROUND,
    '--panel-bg-color': 'rgba(18, 24, 18, 0.75)',
    '--border-color': BORDER,
    '--border-highlight': HIGHLIGHT,
    '--text-color-primary': AMBER,
    '--text-color-secondary': 'rgb(160, 155, 142)',
    '--text-color-header': GREEN,
    '--accent-color-primary': GREEN,
    '--accent-color-secondary': AMBER,
    '--error-color': 'rgb(244, 67, 54)',
    '--font-sans-serif': '"Roboto", sans-serif',
    '--font-special-elite': '"Special Elite", cursive',
    '--border-radius': '0px',
  });
});

test('the page head asks for the fonts with swap and early connections', async ({ page }) => {
  await page.goto('/');
  const head = await page.evaluate(() =>
    Array.from(document.head.querySelectorAll('link, script'), (element) => ({
      tag: element.tagName.toLowerCase(),
      rel: element.getAttribute('rel'),
      href: element.getAttribute('href') ?? element.getAttribute('src'),
      crossorigin: element.hasAttribute('crossorigin'),
      type: element.getAttribute('type'),
    })),
  );
  expect(head.slice(0, 3)).toEqual([
    {
      tag: 'link',
      rel: 'preconnect',
      href: 'https://fonts.googleapis.com',
      crossorigin: false,
      type: null,
    },
    {
      tag: 'link',
      rel: 'preconnect',
      href: 'https://fonts.gstatic.com',
      crossorigin: true,
      type: null,
    },
    {
      tag: 'link',
      rel: 'stylesheet',
      href: 'https://fonts.googleapis.com/css2?family=Roboto:wght@400;500;700&family=Special+Elite&display=swap',
      crossorigin: false,
      type: null,
    },
  ]);
  expect(head.slice(3).map(({ tag, rel, type }) => ({ tag, rel, type }))).toEqual([
    { tag: 'script', rel: null, type: 'module' },
    { tag: 'link', rel: 'stylesheet', type: null },
  ]);
  await expect(page.locator('html')).toHaveAttribute('lang', 'en');
});

test('terminal frame: amber glow, grid, moving scanlines, bevelled panel', async ({ page }) => {
  await page.goto('/');
  expect(
    await styleOf(page.locator('body'), [
      'background-color',
      'color',
      'text-shadow',
      'overflow',
      'margin',
    ]),
  ).toEqual({
    'background-color': BACKGROUND,
    color: AMBER,
    'text-shadow': `${AMBER} 0px 0px 2px`,
    overflow: 'hidden',
    margin: '0px',
  });

  const grid = await styleOf(page.locator('.app-container'), [
    'background-size',
    'background-image',
    'padding',
    'position',
  ]);
  expect(grid['background-size']).toBe('35px 35px, 35px 35px');
  expect(grid['background-image']).toBe(
    'linear-gradient(rgba(18, 24, 18, 0.5) 1px, rgba(0, 0, 0, 0) 1px), ' +
      'linear-gradient(90deg, rgba(18, 24, 18, 0.5) 1px, rgba(0, 0, 0, 0) 1px)',
  );
  expect(grid.padding).toBe('16px');

  // The layer covers the container and lets the pointer through; its stripes drift down on a
  // taller layer that slides by one viewport height in 15 s (moved, not repainted).
  const scanlines = page.locator('.scanline-effect');
  expect(
    await styleOf(scanlines, ['position', 'inset', 'pointer-events', 'opacity', 'overflow']),
  ).toEqual({
    position: 'absolute',
    inset: '0px',
    'pointer-events': 'none',
    opacity: '0.4',
    overflow: 'hidden',
  });
  const stripes = (properties: string[]) =>
    scanlines.evaluate(
      (element, names) =>
        Object.fromEntries(
          names.map((name) => [name, getComputedStyle(element, '::before').getPropertyValue(name)]),
        ),
      properties,
    );
  expect(
    await stripes([
      'background-image',
      'background-size',
      'will-change',
      'animation-name',
      'animation-duration',
      'animation-timing-function',
      'animation-iteration-count',
    ]),
  ).toEqual({
    'background-image': 'linear-gradient(rgba(0, 0, 0, 0) 50%, rgba(0, 0, 0, 0.4) 50%)',
    'background-size': '100% 4px',
    'will-change': 'transform',
    'animation-name': 'scanline',
    'animation-duration': '15s',
    'animation-timing-function': 'linear',
    'animation-iteration-count': 'infinite',
  });
  const covers = await page.evaluate(() => {
    const layer = document.querySelector('.scanline-effect')!.getBoundingClientRect();
    const container = document.querySelector('.app-container')!.getBoundingClientRect();
    return [layer.width, layer.height].join() === [container.width, container.height].join();
  });
  expect(covers).toBe(true);
  // From no offset to one viewport height down, so the stripes always cover the window.
  const { keyframes, height } = await page.evaluate(() => ({
    keyframes: document
      .getAnimations()
      .map((animation) => (animation.effect as KeyframeEffect).getKeyframes())
      .map((frames) => frames.map((frame) => frame.transform)),
    height: innerHeight,
  }));
  expect(keyframes).toEqual([['translateY(0px)', `translateY(${height}px)`]]);
  const offset = () => stripes(['transform']).then((style) => style.transform);
  const start = await offset();
  await expect.poll(offset).not.toBe(start);

  expect(
    await styleOf(page.locator('.main-wrapper'), [
      'border-top-color',
      'border-left-color',
      'border-bottom-color',
      'border-right-color',
      'border-top-width',
      'background-color',
      'backdrop-filter',
      'box-shadow',
    ]),
  ).toEqual({
    'border-top-color': HIGHLIGHT,
    'border-left-color': HIGHLIGHT,
    'border-bottom-color': BORDER,
    'border-right-color': BORDER,
    'border-top-width': '2px',
    'background-color': 'rgba(18, 24, 18, 0.75)',
    'backdrop-filter': 'blur(2px)',
    'box-shadow': 'rgba(0, 0, 0, 0.5) 0px 0px 15px 0px inset',
  });

  expect(
    await styleOf(page.locator('.app-header h1'), ['color', 'text-shadow', 'letter-spacing']),
  ).toEqual({
    color: GREEN,
    'text-shadow': `${GREEN} 0px 0px 5px`,
    'letter-spacing': '1px',
  });
});

test.describe('hover', () => {
  /** Hovers and waits until the eased properties have settled. */
  async function hoverStyle(page: Page, locator: Locator, properties: string[]) {
    await locator.hover();
    await page.waitForTimeout(300);
    return styleOf(locator, properties);
  }

  test('a menu entry lights up green and drops the text glow', async ({ page }) => {
    await page.goto('/');
    const entry = button(page, '[ CHANGELOG ]');
    expect(await styleOf(entry, ['text-shadow', 'box-shadow'])).toEqual({
      'text-shadow': `${AMBER} 0px 0px 2px`,
      'box-shadow': 'none',
    });
    expect(
      await hoverStyle(page, entry, [
        'background-color',
        'border-top-color',
        'color',
        'text-shadow',
        'box-shadow',
      ]),
    ).toEqual({
      'background-color': GREEN,
      'border-top-color': GREEN,
      color: BACKGROUND,
      'text-shadow': 'none',
      'box-shadow': `${GREEN} 0px 0px 10px 0px`,
    });
  });

  test('a toolbar button fills amber and drops the glow', async ({ page }) => {
    await openNewDialogue(page);
    const toolbarButton = button(page, '[ Export .npd ]');
    expect(
      await hoverStyle(page, toolbarButton, ['background-color', 'color', 'text-shadow']),
    ).toEqual({ 'background-color': AMBER, color: BACKGROUND, 'text-shadow': 'none' });
  });

  test('a file name on the downloads page has no hover look', async ({ page }) => {
    await page.goto('/');
    await button(page, '[ DOWNLOADS ]').click();
    const name = button(page, 'KVX_Novaro_Manual.txt');
    const properties = ['background-color', 'color', 'border-top-color', 'text-shadow'];
    const before = await styleOf(name, properties);
    expect(before['text-shadow']).toBe(`${AMBER} 0px 0px 2px`);
    expect(await hoverStyle(page, name, properties)).toEqual(before);
  });
});

test('the node editor panel has padding, the flow chart panel none', async ({ page }) => {
  await openNewDialogue(page);
  const panels = page.locator('.main-content > .panel');
  expect(await styleOf(panels.nth(0), ['padding'])).toEqual({ padding: '16px' });
  expect(await styleOf(panels.nth(1), ['padding'])).toEqual({ padding: '0px' });
  const [editor, chart] = [await panels.nth(0).boundingBox(), await panels.nth(1).boundingBox()];
  expect(Math.abs((editor?.width ?? 0) - (chart?.width ?? 0))).toBeLessThanOrEqual(1);
  await expect(page.locator('.main-content > .panel-divider')).toHaveCSS('width', '2px');
  await expect(page.locator('.sidebar')).toHaveCSS('width', '250px');
});
