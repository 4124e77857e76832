import { createHash } from 'node:crypto';
import { lstatSync, readFileSync, readdirSync, readlinkSync } from 'node:fs';
import { join, relative } from 'node:path';

/** Every entry below a folder by its relative path: kind, content and modification time. */
export type FolderTree = Map<string, string>;

export function snapshotTree(root: string): FolderTree {
  const tree: FolderTree = new Map();
  const visit = (path: string) => {
    const stat = lstatSync(path);
    const name = relative(root, path) || '.';
    if (stat.isDirectory()) {
      tree.set(name, `folder, modified ${stat.mtimeMs}`);
      for (const entry of readdirSync(path)) visit(join(path, entry));
    } else if (stat.isSymbolicLink()) {
      tree.set(name, `link to ${readlinkSync(path)}`);
    } else {
      const digest = createHash('sha256').update(readFileSync(path)).digest('hex');
      tree.set(name, `file of ${stat.size} bytes, sha256 ${digest}, modified ${stat.mtimeMs}`);
    }
  };
  visit(root);
  return tree;
}

/** What differs between two snapshots, one line an entry, sorted: "added x", "changed y", ... */
export function treeChanges(before: FolderTree, after: FolderTree): string[] {
  const changes: string[] = [];
  for (const [name, state] of after) {
    const was = before.get(name);
    if (was === undefined) changes.push(`added ${name}`);
    else if (was !== state) changes.push(`changed ${name}`);
  }
  for (const name of before.keys()) if (!after.has(name)) changes.push(`removed ${name}`);
  return changes.sort();
}
