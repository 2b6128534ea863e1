// The record form's flow: opening a new form (from the input draft) or an edit form, each field
// change (kept in the draft for a new record), validation and save through the save path, and
// leaving, which asks first while the form holds unsaved input.
import { useMemo, useState } from 'react';
import { appliquerCalculs, type DefinitionModule, type Enregistrement } from '../../domain/definition';
import { messageErreur } from '../../domain/erreurs';
import type { Stockage } from '../../store/stockage';
import type { CheminEnregistrement, ResultatEnregistrement } from '../../donnees/acces';
import { cleBrouillon, ecrireBrouillon, lireBrouillon, supprimerBrouillon } from './brouillon';
import { validerValeurs, type MessagesChamps } from './validation';
import { valeursEdition, valeursNouvelles } from './valeursInitiales';

export interface EtatFormulaire {
  valeurs: Record<string, unknown>;
  idEdition: string | null;
  versionBase?: number;
  sale: boolean;
  messages: MessagesChamps;
  dialogue: boolean;
}

export const MESSAGES_FORMULAIRE = {
  creationRefusee: "Rôle Lecteur : la création d'enregistrements n'est pas autorisée.",
  modificationRefusee: "Rôle Lecteur : la modification n'est pas autorisée.",
  enregistrementRefuse: 'Rôle Lecteur : enregistrement refusé (lecture seule).',
  nonApplique: 'Enregistrement non appliqué.',
  modifie: 'Modifications enregistrées.',
  cree: 'Enregistrement créé avec succès.',
};

interface OptionsFormulaire {
  readonly definition: DefinitionModule;
  readonly formation: boolean;
  readonly peutEcrire: boolean;
  /** Where the input draft of a new record is kept. */
  readonly stockage: Stockage | undefined;
  readonly maintenant: () => Date;
  readonly enregistrer: CheminEnregistrement;
  readonly signaler: (message: string) => void;
  /** Shows the form sub-view. */
  readonly surOuverture: () => void;
  /** A save succeeded: the record view takes the stored record, the list reloads. */
  readonly surEnregistre: (record: Enregistrement | undefined) => Promise<void>;
  /** The form is gone: back to the list. */
  readonly surFin: () => void;
  /**
   * Asked before a valid record is saved (is this client already on file?); false holds the save
   * back, and the screen that asked saves later with `enregistrer(true)` if the user wants to.
   */
  readonly verifierAvant?: (record: Readonly<Record<string, unknown>>) => Promise<boolean>;
}

export function useFormulaireModule(o: OptionsFormulaire) {
  const def = o.definition;
  const [formulaire, setFormulaire] = useState<EtatFormulaire | null>(null);
  const cleDuBrouillon = cleBrouillon(def.id, o.formation);

  /**
   * A new form from the input draft; or, when another screen gives values (a ticket for this
   * client), from the defaults with those values over them: the draft was for another record.
   */
  function ouvrirNouveau(donnees?: Readonly<Record<string, unknown>>) {
    if (!o.peutEcrire) return o.signaler(MESSAGES_FORMULAIRE.creationRefusee);
    o.surOuverture();
    const valeurs = donnees
      ? { ...valeursNouvelles(def, null, o.maintenant()), ...donnees }
      : valeursNouvelles(def, lireBrouillon(o.stockage, cleDuBrouillon), o.maintenant());
    setFormulaire({ valeurs, idEdition: null, sale: false, messages: {}, dialogue: false });
  }

  function ouvrirEdition(e: Enregistrement) {
    if (!o.peutEcrire) return o.signaler(MESSAGES_FORMULAIRE.modificationRefusee);
    o.surOuverture();
    const version = Number(e.version_enregistrement);
    setFormulaire({
      valeurs: valeursEdition(def, e),
      idEdition: String(e.id),
      versionBase: Number.isInteger(version) && version >= 1 ? version : 1,
      sale: false,
      messages: {},
      dialogue: false,
    });
  }

  function changerChamp(cle: string, valeur: unknown) {
    setFormulaire((f) => {
      if (!f) return f;
      const valeurs = { ...f.valeurs, [cle]: valeur };
      if (f.idEdition === null) ecrireBrouillon(o.stockage, cleDuBrouillon, valeurs);
      const messages = { ...f.messages };
      delete messages[cle];
      return { ...f, valeurs, sale: true, messages };
    });
  }

  // What the form shows, checks and saves: the values with every computed field worked out.
  const vue = useMemo(() => (formulaire ? appliquerCalculs(def, formulaire.valeurs) : {}), [def, formulaire]);

  function terminer() {
    setFormulaire(null);
    o.surFin();
  }

  async function enregistrer(sansVerification = false) {
    if (!formulaire) return;
    if (!o.peutEcrire) return o.signaler(MESSAGES_FORMULAIRE.enregistrementRefuse);
    const messages = validerValeurs(def, vue);
    if (Object.keys(messages).length > 0) {
      setFormulaire({ ...formulaire, messages, dialogue: false });
      return;
    }
    const record: Record<string, unknown> = { ...vue, est_exemple: false };
    if (formulaire.idEdition !== null) record.id = formulaire.idEdition;
    else delete record.id;
    if (!sansVerification && o.verifierAvant && !(await o.verifierAvant(record))) {
      setFormulaire({ ...formulaire, dialogue: false });
      return;
    }
    let resultat: ResultatEnregistrement;
    try {
      resultat = await o.enregistrer(
        def.table,
        record,
        formulaire.idEdition !== null ? formulaire.versionBase : undefined,
      );
    } catch (e) {
      resultat = { ok: false, message: `${MESSAGES_FORMULAIRE.nonApplique} ${messageErreur(e)}` };
    }
    if (!resultat.ok) {
      o.signaler(resultat.message || MESSAGES_FORMULAIRE.nonApplique);
      // A version conflict ends the form; the conflict is settled elsewhere.
      if (resultat.conflit) terminer();
      else setFormulaire({ ...formulaire, dialogue: false });
      return;
    }
    if (formulaire.idEdition === null) supprimerBrouillon(o.stockage, cleDuBrouillon);
    o.signaler(
      resultat.message ||
        (formulaire.idEdition !== null ? MESSAGES_FORMULAIRE.modifie : MESSAGES_FORMULAIRE.cree),
    );
    await o.surEnregistre(resultat.record);
    terminer();
  }

  /** Leaves the form; unless forced, unsaved input opens the dialog instead. */
  function quitter(force: boolean) {
    if (formulaire?.sale && !force) {
      setFormulaire({ ...formulaire, dialogue: true });
      return;
    }
    terminer();
  }

  function fermerDialogue() {
    if (formulaire) setFormulaire({ ...formulaire, dialogue: false });
  }

  return {
    formulaire,
    vue,
    ouvrirNouveau,
    ouvrirEdition,
    changerChamp,
    enregistrer,
    quitter,
    fermerDialogue,
  };
}
