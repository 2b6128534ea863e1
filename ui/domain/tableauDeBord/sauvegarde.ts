// The age of the last backup file and whether the home screen should warn about it.

/** Days without a backup after which the home screen warns. */
export const JOURS_ALERTE_SAUVEGARDE = 3;

export interface EtatSauvegardeAffiche {
  /** Whole days since the last backup; null when there never was one. */
  readonly jours: number | null;
  readonly alerte: boolean;
  readonly texte: string;
  /** The failure of the last automatic backup, when none succeeded after it. */
  readonly echec?: string;
}

const MS_JOUR = 86_400_000;

function lireInstant(iso: string | undefined): number | null {
  if (iso === undefined) return null;
  const t = Date.parse(iso);
  return Number.isNaN(t) ? null : t;
}

function age(ms: number): string {
  const heures = Math.floor(ms / 3_600_000);
  if (heures < 1) return "il y a moins d'une heure";
  if (heures < 24) return `il y a ${heures} h`;
  const jours = Math.floor(ms / MS_JOUR);
  return jours === 1 ? 'il y a 1 jour' : `il y a ${jours} jours`;
}

/**
 * From the stored state (ISO timestamps) and now: the age in words, and a warning after
 * `JOURS_ALERTE_SAUVEGARDE` whole days without a backup, or when there never was one.
 */
export function etatSauvegardeAffiche(
  etat: { readonly derniereReussie?: string; readonly dernierEchec?: { readonly message: string } },
  maintenant: Date,
): EtatSauvegardeAffiche {
  const echec = etat.dernierEchec ? { echec: etat.dernierEchec.message } : {};
  const derniere = lireInstant(etat.derniereReussie);
  if (derniere === null)
    return { jours: null, alerte: true, texte: 'Aucune sauvegarde enregistrée sur ce PC', ...echec };
  // A clock set back shows a backup made "now" rather than a negative age.
  const ecart = Math.max(0, maintenant.getTime() - derniere);
  const jours = Math.floor(ecart / MS_JOUR);
  return {
    jours,
    alerte: jours >= JOURS_ALERTE_SAUVEGARDE,
    texte: `Dernière sauvegarde ${age(ecart)}`,
    ...echec,
  };
}
