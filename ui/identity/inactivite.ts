// The inactivity rule behind the automatic lock, as a plain clock-driven object: the shell feeds
// it input events, visibility changes and a 15-second tick, and it answers whether to lock.

export const INTERVALLE_VERIFICATION_MS = 15_000;
export const SEUIL_PRINCIPAL_MS = 15 * 60_000;
export const SEUIL_COLLABORATEUR_MS = 5 * 60_000;

export const RAISON_INACTIVITE = "Verrouillage automatique après 15 minutes d'inactivité.";
export const RAISON_ARRIERE_PLAN = 'Verrouillage automatique après 15 minutes en arrière-plan.';
export const RAISON_MANUELLE = 'Session verrouillée manuellement.';
export const RAISON_DEMARRAGE = 'Saisissez votre code PIN à 6 chiffres pour accéder à vos données locales.';

export class SurveillanceInactivite {
  private derniereActivite: number;
  private masqueDepuis: number | null = null;

  constructor(
    private readonly seuilMs: number,
    debut: number,
  ) {
    this.derniereActivite = debut;
  }

  /** A pointer press or a key press (or an unlock): the user is here. */
  activite(maintenant: number): void {
    this.derniereActivite = maintenant;
  }

  /** The periodic check: true when the threshold of inactivity is reached. */
  doitVerrouiller(maintenant: number): boolean {
    return maintenant - this.derniereActivite >= this.seuilMs;
  }

  masquer(maintenant: number): void {
    this.masqueDepuis = maintenant;
  }

  /** The window is visible again: true when it stayed hidden at least the threshold. */
  afficher(maintenant: number): boolean {
    const depuis = this.masqueDepuis;
    this.masqueDepuis = null;
    return depuis !== null && maintenant - depuis >= this.seuilMs;
  }
}
