/**
 * What a writer would find wrong with the layout of the page as it stands: text fields narrower
 * than about ten characters (number fields four digits), areas that scroll sideways, and buttons
 * or texts that run past the edge of the panel they sit in or past their own box.
 *
 * Runs inside the page and uses nothing from outside, so a WebDriver session can run its source.
 */
export function findLayoutFaults(): string[] {
  const faults: string[] = [];
  const describe = (element: Element) => {
    const text = element.textContent || (element as HTMLInputElement).placeholder || '';
    return `${element.tagName.toLowerCase()}.${element.className} "${text.trim().slice(0, 40)}"`;
  };
  const main = document.querySelector('.app-main') as HTMLElement;

  const digitWidth = (element: Element) => {
    const probe = document.createElement('span');
    probe.style.font = getComputedStyle(element).font;
    probe.style.position = 'absolute';
    probe.textContent = '0000000000';
    document.body.append(probe);
    const width = probe.getBoundingClientRect().width / 10;
    probe.remove();
    return width;
  };
  for (const field of main.querySelectorAll<HTMLElement>(
    'textarea, input:not([type="checkbox"]):not([type="file"])',
  )) {
    const style = getComputedStyle(field);
    const inner =
      field.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const characters = (field as HTMLInputElement).type === 'number' ? 4 : 10;
    if (inner < characters * digitWidth(field) - 0.5) {
      faults.push(`${describe(field)} holds ${(inner / digitWidth(field)).toFixed(1)} characters`);
    }
  }

  const scrollers = [main, ...main.querySelectorAll<HTMLElement>('*')].filter((element) =>
    ['auto', 'scroll'].includes(getComputedStyle(element).overflowX),
  );
  for (const scroller of scrollers) {
    if (scroller.scrollWidth > scroller.clientWidth + 1) {
      faults.push(
        `${describe(scroller)} scrolls sideways by ${scroller.scrollWidth - scroller.clientWidth}px`,
      );
    }
  }

  // Texts that end in an ellipsis on purpose, and the chart's scaled drawing, are left out.
  for (const element of main.querySelectorAll<HTMLElement>(
    'button, h3, h4, label, p, span, li, input, textarea',
  )) {
    if (element.closest('svg') !== null) continue;
    if (getComputedStyle(element).textOverflow === 'ellipsis') continue;
    const box = element.getBoundingClientRect();
    if (box.width === 0) continue;
    const panel = scrollers
      .filter((scroller) => scroller !== element && scroller.contains(element))
      .at(-1);
    if (panel === undefined) continue;
    const area = panel.getBoundingClientRect();
    const left = area.left + panel.clientLeft;
    if (box.left < left - 0.5 || box.right > left + panel.clientWidth + 0.5) {
      faults.push(`${describe(element)} runs past the edge of ${panel.className}`);
    }
    if (element.tagName === 'BUTTON' && element.scrollWidth > element.clientWidth + 1) {
      faults.push(`${describe(element)} is wider than its own box`);
    }
  }
  return faults;
}
