// Checks made before a record is saved: required values, real dates, no negative numbers.
// At most one message per field; the messages name the field by its full `libelle`.
import type { DefinitionModule, Enregistrement } from '../../domain/definition';
import { validerDate } from '../../domain/dates';

export type MessagesChamps = Record<string, string>;

const estVide = (valeur: unknown) => valeur === undefined || valeur === null || String(valeur).trim() === '';

/** Returns the message of every field that blocks the save (an empty map when the values may be saved). */
export function validerValeurs(def: DefinitionModule, vue: Enregistrement): MessagesChamps {
  const messages: MessagesChamps = {};
  for (const champ of def.champs) {
    const valeur = vue[champ.cle];
    if (champ.obligatoire && estVide(valeur)) {
      messages[champ.cle] = `Le champ « ${champ.libelle} » est obligatoire.`;
    } else if (champ.type === 'date' && !estVide(valeur)) {
      const resultat = validerDate(String(valeur));
      if (!resultat.valide) messages[champ.cle] = resultat.message;
    } else if (
      (champ.type === 'entier' || champ.type === 'montant') &&
      !estVide(valeur) &&
      Number(String(valeur).trim()) < 0
    ) {
      messages[champ.cle] = `Le champ « ${champ.libelle} » ne peut pas être négatif.`;
    }
  }
  return messages;
}
