import type { Page } from '@playwright/test';

/** How far apart two screenshots of the same size are. */
export interface PixelDifference {
  /** Mean absolute difference per colour channel, 0 to 255. */
  mean: number;
  /** The largest difference of one channel. */
  largest: number;
  /** Pixels with a channel that differs by more than an eye tells apart on this dark theme (24 levels). */
  visible: number;
}

/** Compares two PNG screenshots pixel by pixel, decoded by the page itself. */
export async function pixelDifference(page: Page, a: Buffer, b: Buffer): Promise<PixelDifference> {
  return page.evaluate(
    async ([first, second]) => {
      const pixels = async (base64: string) => {
        const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const context = canvas.getContext('2d')!;
        context.drawImage(bitmap, 0, 0);
        return context.getImageData(0, 0, bitmap.width, bitmap.height).data;
      };
      const [x, y] = [await pixels(first), await pixels(second)];
      if (x.length !== y.length) throw new Error('the screenshots differ in size');
      let sum = 0;
      let largest = 0;
      let visible = 0;
      for (let i = 0; i < x.length; i += 4) {
        let most = 0;
        for (let c = 0; c < 3; c++) {
          const d = Math.abs(x[i + c]! - y[i + c]!);
          sum += d;
          most = Math.max(most, d);
        }
        largest = Math.max(largest, most);
        if (most > 24) visible++;
      }
      return { mean: sum / ((x.length / 4) * 3), largest, visible };
    },
    [a.toString('base64'), b.toString('base64')] as const,
  );
}
