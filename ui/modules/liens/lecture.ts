// Reading one record afresh before a linked action, so that the action starts from what the
// device holds now rather than from what a screen showed a while ago.
import type { Enregistrement } from '../../domain/definition';
import type { AccesDonnees } from '../../donnees/acces';

export async function lireUn(acces: AccesDonnees, table: string, id: string): Promise<Enregistrement | null> {
  if (acces.lireParIds) return (await acces.lireParIds(table, [id])).trouves[0] ?? null;
  return (await acces.lire(table)).find((e) => String(e.id) === id) ?? null;
}

/** What a linked action tells the screen: done, or refused with the reason. */
export interface ResultatAction {
  readonly ok: boolean;
  readonly message: string;
  /**
   * Refused because a record changed elsewhere: on a phone the conflict dialog then opens, so the
   * action's own dialog steps aside.
   */
  readonly conflit?: boolean;
}
