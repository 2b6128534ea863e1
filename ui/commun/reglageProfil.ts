// One setting of the company profile saved from the settings screen: the profile written with the
// change, the screen told of the saved profile, the outcome reported on the message line, and the
// phones handed the new copy. Each setting section checks its own input first.
import { messageErreur } from '../domain/erreurs';
import type { ProfilStructure } from '../domain/profilStructure';
import type { BaseTekvor } from '../store/db';
import { enregistrerProfil } from '../store/profil';

export interface ContexteReglageProfil {
  readonly db: BaseTekvor;
  readonly utilisateur: string;
  readonly profil: ProfilStructure;
  readonly surProfilEnregistre: (p: ProfilStructure) => void;
  readonly lancerCycleWifi?: () => Promise<void>;
  readonly signaler: (message: string) => void;
}

/**
 * Saves `changement` over the profile. Once saved, `surEnregistre` runs (the section shows the
 * value as kept), `messageEnregistre` is reported and the phones get the new copy; a refusal of
 * the store is reported and nothing else happens.
 */
export async function enregistrerReglageProfil(
  ctx: ContexteReglageProfil,
  changement: Partial<ProfilStructure>,
  messageEnregistre: string,
  surEnregistre: () => void,
): Promise<void> {
  try {
    ctx.surProfilEnregistre(
      await enregistrerProfil(ctx.db, { ...ctx.profil, ...changement }, ctx.utilisateur),
    );
  } catch (err) {
    ctx.signaler(`Enregistrement impossible : ${messageErreur(err)}`);
    return;
  }
  surEnregistre();
  ctx.signaler(messageEnregistre);
  await ctx.lancerCycleWifi?.().catch(() => undefined);
}
