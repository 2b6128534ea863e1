// The close screen's state: the day chosen, the cash book as it is now (kept current from the
// change feed), that day's closes, what is expected by mode, the counts typed, and the changes
// since the day's last close. Saving checks the counts, keeps the close and its journal entry.
import { useEffect, useMemo, useState } from 'react';
import { attenduParMode, MODE_ESPECES } from '../../domain/caisse/attendu';
import type { ClotureCaisse } from '../../domain/caisse/cloture';
import type { MontantCompte } from '../../domain/caisse/ecart';
import { modificationsApresCloture } from '../../domain/caisse/modifications';
import { operationsDuJour } from '../../domain/caisse/operationsDuJour';
import { preparerCloture } from '../../domain/caisse/preparation';
import { dateDuJour, validerDate } from '../../domain/dates';
import type { Enregistrement } from '../../domain/definition';
import { messageErreur } from '../../domain/erreurs';
import { TABLE_CAISSE } from '../../domain/liens/paiements';
import type { AccesDonnees } from '../../donnees/acces';
import { useChangements } from '../../donnees/ContexteDonnees';
import { enregistrerCloture, lireCloturesDuJour } from '../../store/cloturesCaisse';
import type { BaseTekvor } from '../../store/db';
import { nouvelUuid } from '../../store/horloge';
import { lireCaisseDuJour } from './lectureCaisse';

export interface OptionsCloture {
  readonly acces: AccesDonnees;
  readonly db: BaseTekvor;
  readonly utilisateur: string;
  readonly maintenant: () => Date;
}

export const messageClotureEnregistree = (jour: string) => `Clôture du ${jour} enregistrée.`;

export function useClotureCaisse({ acces, db, utilisateur, maintenant }: OptionsCloture) {
  const [jour, setJour] = useState(() => dateDuJour(maintenant()));
  const [clotures, setClotures] = useState<ClotureCaisse[]>([]);
  const [comptes, setComptes] = useState<Record<string, MontantCompte>>({});
  const [message, setMessage] = useState<string | null>(null);
  // A refusal or a failure is shown as an error; a saved close and the reports' outcomes are not.
  const [messageErreurAffiche, setMessageErreurAffiche] = useState(false);
  const signalerErreur = (texte: string) => {
    setMessage(texte);
    setMessageErreurAffiche(true);
  };
  const signaler = (texte: string | null) => {
    setMessage(texte);
    setMessageErreurAffiche(false);
  };
  const [envoi, setEnvoi] = useState(false);
  const jourValide = validerDate(jour).valide;

  // Read again when the day changes and after each save; a read for a day since left is dropped.
  const [lectureClotures, setLectureClotures] = useState(0);
  useEffect(() => {
    let actuelle = true;
    if (!validerDate(jour).valide) {
      setClotures([]);
      return;
    }
    lireCloturesDuJour(db, jour.trim()).then(
      (lues) => actuelle && setClotures(lues),
      (e) => actuelle && signalerErreur(`Lecture des clôtures impossible : ${messageErreur(e)}`),
    );
    return () => {
      actuelle = false;
    };
  }, [db, jour, lectureClotures]);

  // The day's operations and those its last close counted, read again on every cash-book change.
  // The closes of a day since left are not this day's, even for the moment before they are read.
  const derniere = clotures[0]?.jour === jour.trim() ? clotures[0] : undefined;
  const idsComptes = derniere?.operations.map((o) => o.id).join('\n') ?? '';
  const [changementsCaisse, setChangementsCaisse] = useState(0);
  useChangements(acces, [TABLE_CAISSE], () => setChangementsCaisse((n) => n + 1));
  const [lues, setLues] = useState<{ jour: string; operations: Enregistrement[] } | null>(null);
  useEffect(() => {
    const j = jour.trim();
    if (!validerDate(j).valide) return;
    let actuelle = true;
    lireCaisseDuJour(acces, j, idsComptes === '' ? [] : idsComptes.split('\n')).then(
      (operations) => actuelle && setLues({ jour: j, operations }),
      (e) => actuelle && signalerErreur(`Lecture de la caisse impossible : ${messageErreur(e)}`),
    );
    return () => {
      actuelle = false;
    };
  }, [acces, jour, idsComptes, changementsCaisse]);
  // Operations read for another day are never counted for this one.
  const operations = lues && lues.jour === jour.trim() ? lues.operations : null;

  const attendus = useMemo(
    () => (operations && jourValide ? attenduParMode(operationsDuJour(operations, jour.trim())) : []),
    [operations, jour, jourValide],
  );
  // The drawer is counted by hand; the other modes start at what their statements should show.
  useEffect(() => {
    setComptes((avant) => {
      const suite: Record<string, MontantCompte> = {};
      for (const a of attendus) suite[a.mode] = avant[a.mode] ?? (a.mode === MODE_ESPECES ? '' : a.attendu);
      return suite;
    });
  }, [attendus]);

  const modifications = useMemo(
    () => (derniere && operations ? modificationsApresCloture(derniere, operations) : []),
    [derniere, operations],
  );

  async function enregistrer(): Promise<boolean> {
    if (!operations) return false;
    const r = preparerCloture({
      id: nouvelUuid(),
      jour,
      maintenant: maintenant().toISOString(),
      utilisateur,
      operations,
      comptes,
    });
    if (!r.ok) {
      signalerErreur(r.message);
      return false;
    }
    setEnvoi(true);
    try {
      await enregistrerCloture(db, r.cloture, utilisateur);
      setLectureClotures((n) => n + 1);
      signaler(messageClotureEnregistree(r.cloture.jour));
      return true;
    } catch (e) {
      signalerErreur(`Clôture non enregistrée : ${messageErreur(e)}`);
      return false;
    } finally {
      setEnvoi(false);
    }
  }

  return {
    jour,
    changerJour: (j: string) => {
      setJour(j);
      // A count belongs to its day.
      setComptes({});
      signaler(null);
    },
    jourValide,
    chargee: operations !== null,
    attendus,
    comptes,
    changerCompte: (mode: string, v: MontantCompte) => {
      setComptes((c) => ({ ...c, [mode]: v }));
      signaler(null);
    },
    derniere,
    nombreClotures: clotures.length,
    modifications,
    message,
    messageErreur: messageErreurAffiche,
    signaler,
    envoi,
    enregistrer,
  };
}
