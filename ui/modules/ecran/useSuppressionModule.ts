// Deleting records: the request (refused for a role that may not delete), the confirmation it
// opens, and the deletion through the screen's delete path once confirmed.
import { useState } from 'react';
import { messageErreur } from '../../domain/erreurs';
import type { ResultatSuppression } from '../../donnees/acces';

export const MESSAGE_SUPPRESSION_REFUSEE = "Votre rôle ne permet pas la suppression d'enregistrements.";

interface DemandeSuppression {
  readonly ids: string[];
  /** What the confirmation names: the selection's size, the record view's record or an identifier. */
  readonly texte: string;
}

interface OptionsSuppression {
  readonly peutSupprimer: boolean;
  readonly supprimer: (ids: readonly string[]) => Promise<ResultatSuppression>;
  readonly signaler: (message: string) => void;
  /** The records are gone: the selection, the record view and the list follow. */
  readonly apresSuppression: (ids: readonly string[]) => Promise<void>;
}

export function useSuppressionModule(o: OptionsSuppression) {
  const [suppression, setSuppression] = useState<DemandeSuppression | null>(null);

  function demander(ids: string[], texte: string) {
    if (!o.peutSupprimer) return o.signaler(MESSAGE_SUPPRESSION_REFUSEE);
    setSuppression({ ids, texte });
  }

  /** `autrement` deletes the same records by another path (taking linked amounts off too). */
  async function confirmer(autrement?: (ids: readonly string[]) => Promise<ResultatSuppression>) {
    if (!suppression) return;
    const { ids } = suppression;
    let resultat: ResultatSuppression;
    try {
      resultat = await (autrement ?? o.supprimer)(ids);
    } catch (e) {
      resultat = { ok: false, message: `Suppression non appliquée : ${messageErreur(e)}` };
    }
    setSuppression(null);
    if (!resultat.ok) return o.signaler(resultat.message);
    await o.apresSuppression(ids);
    o.signaler(`${ids.length} élément(s) supprimé(s) définitivement.`);
  }

  const annuler = () => setSuppression(null);

  return { suppression, demander, confirmer, annuler };
}
