import { describe, expect, it } from 'vitest';
import { tablesChangees } from './changementsCopie';

const a = [{ id: '1' }];
const b = [{ id: '2' }];

describe("what a refresh of the phone's copy tells the change feed", () => {
  it.each<[string, Record<string, unknown> | undefined, Record<string, unknown>, string[]]>([
    ['every table of the first copy', undefined, { t1: a, t2: b }, ['t1', 't2']],
    ['nothing when every table kept its identity', { t1: a, t2: b }, { t1: a, t2: b }, []],
    ['the table replaced, not the other', { t1: a, t2: b }, { t1: [...a], t2: b }, ['t1']],
    ['a table gone (the session ended)', { t1: a }, {}, ['t1']],
  ])('%s', (_cas, avant, apres, attendues) => {
    const c = tablesChangees(avant, apres);
    expect([...c.keys()].sort()).toEqual(attendues);
    expect([...c.values()].every((v) => v === 'toute')).toBe(true);
  });
});
