import fc from 'fast-check';
import { describe, expect, test } from 'vitest';
import { KeyedMap, isNumericKey } from './keyedMap.ts';

const keysOf = (stored: string[]) => KeyedMap.from(stored.map((k) => [k, k] as const)).keys();

describe('walk order', () => {
  test.each([
    [
      ['start', '10', '2', 'end'],
      ['2', '10', 'start', 'end'],
    ],
    [
      ['b', '007', 'a'],
      ['b', '007', 'a'],
    ],
    [
      ['x', '4294967295', '4294967294'],
      ['4294967294', 'x', '4294967295'],
    ],
    [
      ['NPCName', '0'],
      ['0', 'NPCName'],
    ],
    [
      ['', '__proto__', 'constructor', 'toString', '-1', '1.5'],
      ['', '__proto__', 'constructor', 'toString', '-1', '1.5'],
    ],
  ])('stored %j walks %j', (stored, walked) => {
    expect(keysOf(stored)).toEqual(walked);
  });

  test('storing again keeps the first place and the later value', () => {
    const map = KeyedMap.from<string>([
      ['a', '1'],
      ['b', '2'],
      ['a', '3'],
    ]);
    expect(map.entries()).toEqual([
      ['a', '3'],
      ['b', '2'],
    ]);
    expect(map.set('b', '4').entries()).toEqual([
      ['a', '3'],
      ['b', '4'],
    ]);
  });

  test('special keys are ordinary keys', () => {
    const map = KeyedMap.empty<number>().set('__proto__', 1).set('toString', 2);
    expect(map.get('__proto__')).toBe(1);
    expect(map.get('constructor')).toBeUndefined();
    expect(map.has('hasOwnProperty')).toBe(false);
  });
});

test.each([
  ['0', true],
  ['4294967294', true],
  ['4294967295', false],
  ['007', false],
  ['', false],
  ['12a', false],
  ['99999999999', false],
])('isNumericKey(%j) is %s', (key, numeric) => {
  expect(isNumericKey(key)).toBe(numeric);
});

describe('versions', () => {
  test('an old map is unchanged by later stores, and a replaced value keeps the walk', () => {
    const base = KeyedMap.from<string>([
      ['b', 'B'],
      ['10', 'ten'],
    ]);
    const walk = base.keys();
    const replaced = base.set('b', 'B2');
    const added = replaced.set('2', 'two').set('a', 'A');
    expect(base.entries()).toEqual([
      ['10', 'ten'],
      ['b', 'B'],
    ]);
    // Replacing a value reuses the walk instead of working it out again.
    expect(replaced.keys()).toBe(walk);
    expect(added.entries()).toEqual([
      ['2', 'two'],
      ['10', 'ten'],
      ['b', 'B2'],
      ['a', 'A'],
    ]);
    expect(base.has('a')).toBe(false);
    expect(base.get('2')).toBeUndefined();
  });

  test('storing the value already there returns the same map', () => {
    const map = KeyedMap.from([['k', 1]]);
    expect(map.set('k', 1)).toBe(map);
  });

  test('two maps grown from the same one do not see each other', () => {
    const base = KeyedMap.from([['root', 0]]);
    const left = base.set('left', 1);
    const right = base.set('right', 2);
    const again = base.set('left', 3);
    expect(left.keys()).toEqual(['root', 'left']);
    expect(right.keys()).toEqual(['root', 'right']);
    expect(right.has('left')).toBe(false);
    expect(again.get('left')).toBe(3);
    expect(left.get('left')).toBe(1);
  });

  // A plain model of the map: pairs in first-stored order.
  type Model = [string, number][];
  const modelSet = (model: Model, key: string, value: number): Model =>
    model.some(([k]) => k === key)
      ? model.map(([k, v]) => [k, k === key ? value : v])
      : [...model, [key, value]];
  const modelWalk = (model: Model) => {
    const numeric = model
      .filter(([k]) => isNumericKey(k))
      .sort(([a], [b]) => Number(a) - Number(b));
    return [...numeric, ...model.filter(([k]) => !isNumericKey(k))];
  };

  test('any history of stores, branching from any earlier map, matches a plain model', () => {
    const key = fc.oneof(
      fc.constantFrom('0', '1', '2', '10', '99', '007', 'a', 'b', '__proto__', ''),
      fc.string({ maxLength: 3 }),
    );
    const step = fc.record({ from: fc.nat(), key, value: fc.integer() });
    fc.assert(
      fc.property(fc.array(step, { maxLength: 150 }), (steps) => {
        const maps = [KeyedMap.empty<number>()];
        const models: Model[] = [[]];
        for (const { from, key: k, value } of steps) {
          const at = from % maps.length;
          maps.push((maps[at] as KeyedMap<number>).set(k, value));
          models.push(modelSet(models[at] as Model, k, value));
        }
        maps.forEach((map, i) => {
          const walk = modelWalk(models[i] as Model);
          expect(map.entries()).toEqual(walk);
          expect(map.size).toBe(walk.length);
          for (const [k, v] of walk) expect(map.get(k)).toBe(v);
        });
      }),
    );
  });

  test('a large map built in one go walks like the model', () => {
    const pairs: [string, number][] = [];
    for (let i = 0; i < 500; i++) pairs.push([String((i * 7919) % 1000), i], [`id_${i % 300}`, i]);
    expect(KeyedMap.from(pairs).entries()).toEqual(
      modelWalk(pairs.reduce<Model>((model, [k, v]) => modelSet(model, k, v), [])),
    );
  });
});

describe('changedKeys', () => {
  // 200 keys: more than three chunks of the stored values.
  const base = KeyedMap.from(Array.from({ length: 200 }, (_, i) => [`k${i}`, i] as const));

  test.each<[string, (map: KeyedMap<number>) => KeyedMap<number>, string[] | undefined]>([
    ['nothing stored', (map) => map, []],
    ['the value already there stored again', (map) => map.set('k5', 5), []],
    ['one value replaced', (map) => map.set('k70', -1), ['k70']],
    [
      'values in several chunks, one twice',
      (map) => map.set('k199', -1).set('k0', -1).set('k130', -1).set('k0', -2),
      ['k0', 'k130', 'k199'],
    ],
    ['a value replaced and put back', (map) => map.set('k9', -1).set('k9', 9), []],
    ['a key added', (map) => map.set('new', 0), undefined],
  ])('%s', (_name, edit, expected) => {
    const changed = edit(base).changedKeys(base);
    expect(changed === undefined ? undefined : [...changed].sort()).toEqual(expected?.sort());
  });

  test('maps of separate builds, or of separate branches that added keys, are not compared', () => {
    const twin = KeyedMap.from(base.entries());
    expect(twin.changedKeys(base)).toBeUndefined();
    const left = base.set('x', 1);
    const right = base.set('y', 1);
    expect(left.changedKeys(right)).toBeUndefined();
    expect(left.set('k3', -1).changedKeys(left)).toEqual(['k3']);
  });

  test('any edits of values tell exactly the keys whose values differ', () => {
    const step = fc.record({ key: fc.nat(199), value: fc.integer({ min: -3, max: 3 }) });
    fc.assert(
      fc.property(fc.array(step, { maxLength: 40 }), (steps) => {
        let map = base;
        for (const { key, value } of steps) map = map.set(`k${key}`, value);
        const differing = base.keys().filter((k) => map.get(k) !== base.get(k));
        expect([...map.changedKeys(base)!].sort()).toEqual([...differing].sort());
        expect([...base.changedKeys(map)!].sort()).toEqual([...differing].sort());
      }),
    );
  });
});

describe('changesSince', () => {
  const base = KeyedMap.from(Array.from({ length: 200 }, (_, i) => [`k${i}`, i] as const));

  test.each<[string, (map: KeyedMap<number>) => KeyedMap<number>, unknown]>([
    ['nothing stored', (map) => map, { changed: [], added: [] }],
    [
      'values replaced',
      (map) => map.set('k3', -1).set('k150', -1),
      { changed: ['k150', 'k3'], added: [] },
    ],
    [
      'keys added after values replaced, numeric ones too',
      (map) => map.set('k199', -1).set('new', 1).set('7', 2).set('new', 3),
      { changed: ['k199'], added: ['new', '7'] },
    ],
    ['a key renamed', (map) => map.renameKey('k1', 'k1b', 1), undefined],
  ])('%s', (_name, edit, expected) => {
    const changes = edit(base).changesSince(base);
    expect(
      changes === undefined ? undefined : { ...changes, changed: changes.changed.sort() },
    ).toEqual(expected);
  });

  test('a map is no later state of one that holds keys it lacks, nor of another branch', () => {
    const grown = base.set('x', 1);
    expect(base.changesSince(grown)).toBeUndefined();
    const other = base.set('y', 1);
    expect(other.changesSince(grown)).toBeUndefined();
    expect(grown.set('z', 1).changesSince(grown)).toEqual({ changed: [], added: ['z'] });
  });
});

describe('renameKey', () => {
  // The same plain model as above: pairs in first-stored order, walked numeric keys first.
  type Model = [string, number][];
  const modelWalk = (model: Model) => [
    ...model.filter(([k]) => isNumericKey(k)).sort(([a], [b]) => Number(a) - Number(b)),
    ...model.filter(([k]) => !isNumericKey(k)),
  ];

  test.each<[string[], string, string, string[]]>([
    [['start', 'a', 'end'], 'a', 'middle', ['start', 'middle', 'end']],
    // A numeric new name walks at its numeric place.
    [['start', '5', 'a', '20'], 'a', '10', ['5', '10', '20', 'start']],
    // A numeric old name gives its first-stored place to a name that is not numeric.
    [['start', '5', 'a'], '5', 'five', ['start', 'five', 'a']],
    [['3', '1', 'x'], '3', '0', ['0', '1', 'x']],
  ])('%j with %j renamed to %j walks %j', (stored, from, to, walked) => {
    const map = KeyedMap.from(stored.map((k, i) => [k, i] as const));
    const renamed = map.renameKey(from, to, -1);
    expect(renamed.keys()).toEqual(walked);
    expect(renamed.get(to)).toBe(-1);
    expect(renamed.has(from)).toBe(false);
    expect(renamed.size).toBe(map.size);
    // The map renamed from is untouched.
    expect(map.keys()).toEqual(modelWalk(stored.map((k, i) => [k, i])).map(([k]) => k));
    expect(map.get(from)).toBe(stored.indexOf(from));
  });

  test('a missing key or the same name gives the same map; a taken name is refused', () => {
    const map = KeyedMap.from([
      ['a', 1],
      ['b', 2],
    ]);
    expect(map.renameKey('nowhere', 'c', 0)).toBe(map);
    expect(map.renameKey('a', 'a', 1)).toBe(map);
    expect(() => map.renameKey('a', 'b', 1)).toThrow('already present');
  });

  test('renames and stores on any branch of a line of edits match the plain model', () => {
    const key = fc.constantFrom('0', '1', '2', '10', '007', 'a', 'b', 'c', '__proto__', '');
    const step = fc.record({
      from: fc.nat(),
      rename: fc.boolean(),
      key,
      other: key,
      value: fc.integer(),
    });
    fc.assert(
      fc.property(fc.array(step, { maxLength: 120 }), (steps) => {
        const maps = [KeyedMap.empty<number>()];
        const models: Model[] = [[]];
        for (const { from, rename, key: k, other, value } of steps) {
          const at = from % maps.length;
          const map = maps[at] as KeyedMap<number>;
          const model = models[at] as Model;
          if (rename && map.has(k) && !map.has(other)) {
            maps.push(map.renameKey(k, other, value));
            models.push(model.map(([mk, mv]) => (mk === k ? [other, value] : [mk, mv])));
          } else if (!rename) {
            maps.push(map.set(k, value));
            models.push(
              model.some(([mk]) => mk === k)
                ? model.map(([mk, mv]) => [mk, mk === k ? value : mv])
                : [...model, [k, value]],
            );
          }
        }
        maps.forEach((map, i) => {
          const walk = modelWalk(models[i] as Model);
          expect(map.entries()).toEqual(walk);
          expect(map.size).toBe(walk.length);
          for (const [k, v] of walk) expect(map.get(k)).toBe(v);
        });
      }),
    );
  });
});
