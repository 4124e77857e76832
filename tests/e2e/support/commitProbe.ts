import type { Page } from '@playwright/test';

/** What one React commit redrew: the components inside the footer and those elsewhere. */
export interface CommitRecord {
  insideFooter: number;
  elsewhere: string[];
}

/**
 * Installs a stand-in for the React developer-tools hook before the page's script runs.
 * React calls it after every commit; it records which components actually rendered, told
 * apart by where their first element sits. Nothing of this is part of the shipped page.
 */
export async function installCommitProbe(page: Page): Promise<void> {
  await page.addInitScript(() => {
    interface Fiber {
      tag: number;
      flags: number;
      child: Fiber | null;
      sibling: Fiber | null;
      alternate: Fiber | null;
      stateNode: unknown;
    }
    // Work tags of components that have a render function, and of DOM elements.
    const COMPONENT_TAGS = new Set([0, 1, 11, 14, 15]);
    const HOST_COMPONENT = 5;
    const PERFORMED_WORK = 1;
    const commits: { insideFooter: number; elsewhere: string[] }[] = [];

    const firstElement = (fiber: Fiber): Element | null => {
      for (let node: Fiber | null = fiber; node !== null; node = node.child) {
        if (node.tag === HOST_COMPONENT && node.stateNode instanceof Element) return node.stateNode;
      }
      return null;
    };

    const collect = (next: Fiber, previous: Fiber | null, rendered: Fiber[]) => {
      const mounted = previous === null;
      if (COMPONENT_TAGS.has(next.tag) && (mounted || (next.flags & PERFORMED_WORK) !== 0)) {
        rendered.push(next);
      }
      // React hands over the very same child list when it skipped a whole subtree.
      if (!mounted && next.child === previous.child) return;
      for (let child = next.child; child !== null; child = child.sibling) {
        collect(child, child.alternate, rendered);
      }
    };

    Object.defineProperty(window, '__REACT_DEVTOOLS_GLOBAL_HOOK__', {
      value: {
        supportsFiber: true,
        isDisabled: false,
        renderers: new Map<number, unknown>(),
        inject(renderer: unknown) {
          const id = this.renderers.size + 1;
          this.renderers.set(id, renderer);
          return id;
        },
        checkDCE() {},
        onScheduleFiberRoot() {},
        onCommitFiberUnmount() {},
        onPostCommitFiberRoot() {},
        onCommitFiberRoot(_renderer: number, root: { current: Fiber }) {
          const rendered: Fiber[] = [];
          collect(root.current, root.current.alternate, rendered);
          let insideFooter = 0;
          const elsewhere: string[] = [];
          for (const fiber of rendered) {
            const element = firstElement(fiber);
            if (element?.closest('.app-footer')) insideFooter += 1;
            else
              elsewhere.push(
                element === null ? '(no element)' : element.className || element.tagName,
              );
          }
          commits.push({ insideFooter, elsewhere });
        },
      },
    });
    Object.defineProperty(window, '__kvxCommits', { value: commits });
  });
}

/** The commits recorded so far, emptying the record. */
export async function takeCommits(page: Page): Promise<CommitRecord[]> {
  return page.evaluate(() => {
    const commits = (window as unknown as { __kvxCommits: CommitRecord[] }).__kvxCommits;
    return commits.splice(0, commits.length);
  });
}
