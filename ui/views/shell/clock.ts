const pad = (value: number) => String(value).padStart(2, '0');

/** Local time as the footer shows it: "09:05:03". */
export function formatClock(time: Date): string {
  return `${pad(time.getHours())}:${pad(time.getMinutes())}:${pad(time.getSeconds())}`;
}
