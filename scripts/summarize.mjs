// Adds up the reports of every test runner into one closing line.
import { existsSync, readFileSync } from 'node:fs';

let passed = 0;
let failed = 0;
let skipped = 0;
const missing = [];

function vitest(path) {
  const report = JSON.parse(readFileSync(path, 'utf8'));
  passed += report.numPassedTests;
  failed += report.numFailedTests;
  // A failing test also fails its file and every describe around it; only a suite that failed
  // on its own (a hook, an import) adds to the count.
  if (!report.success && report.numFailedTests === 0)
    failed += Math.max(1, report.numFailedTestSuites);
  skipped += report.numPendingTests + report.numTodoTests;
}

function playwright(path) {
  const stats = JSON.parse(readFileSync(path, 'utf8')).stats;
  passed += stats.expected + stats.flaky;
  failed += stats.unexpected;
  skipped += stats.skipped;
}

function junit(path) {
  const xml = readFileSync(path, 'utf8');
  const suite = /<testsuite\b[^>]*>/.exec(xml)?.[0] ?? '';
  const count = (name) => Number(new RegExp(`\\b${name}="(\\d+)"`).exec(suite)?.[1] ?? 0);
  const total = count('tests');
  const bad = count('failures') + count('errors');
  const skip = count('skipped') + count('disabled');
  passed += total - bad - skip;
  failed += bad;
  skipped += skip;
}

const readers = { vitest, playwright, junit };
for (const spec of process.argv.slice(2)) {
  const [kind, path] = spec.split('=');
  if (!existsSync(path)) {
    missing.push(path);
    failed += 1;
    continue;
  }
  readers[kind](path);
}
if (missing.length) console.log(`missing reports (counted as failures): ${missing.join(', ')}`);
console.log(`tests: ${passed} passed, ${failed} failed, ${skipped} skipped`);
process.exit(failed === 0 ? 0 : 1);
