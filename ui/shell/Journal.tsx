// The audit journal screen: the 80 most recent entries and a chain check on demand.
import { useEffect, useState } from 'react';
import type { BaseTekvor } from '../store/db';
import { lireEntreesRecentes, verifierJournal, type EntreeJournal } from '../store/journal';
import { Icone } from '../commun/Icone';
import { messageErreur } from '../domain/erreurs';

export const ENTREES_AFFICHEES = 80;

/** "2026-11-28T09:15:02.123Z" → "2026-11-28 09:15:02". */
export const horodatageAffiche = (h: string) => h.replace('T', ' ').slice(0, 19);

interface Proprietes {
  db: BaseTekvor;
  /** The last verification's message; kept by the shell so it survives leaving the screen. */
  resultat: string;
  setResultat: (message: string) => void;
}

export function Journal({ db, resultat, setResultat }: Proprietes) {
  const [entrees, setEntrees] = useState<EntreeJournal[]>([]);
  const [erreur, setErreur] = useState('');
  const [verification, setVerification] = useState(false);

  useEffect(() => {
    let annule = false;
    lireEntreesRecentes(db, ENTREES_AFFICHEES).then(
      (e) => !annule && setEntrees(e),
      (e: unknown) => !annule && setErreur(`Lecture du journal impossible : ${messageErreur(e)}`),
    );
    return () => {
      annule = true;
    };
  }, [db]);

  async function verifier() {
    setVerification(true);
    try {
      const r = await verifierJournal(db);
      setResultat(
        r.intact
          ? `Chaîne SHA-256 intacte (${r.total} entrées).`
          : `Anomalie détectée à l'index ${r.anomalieIndex}.`,
      );
    } catch (e) {
      setErreur(`Vérification impossible : ${messageErreur(e)}`);
    } finally {
      setVerification(false);
    }
  }

  return (
    <section className="ecran journal">
      <div className="entete-ecran">
        <h1 className="titre-ecran">Journal d'audit chaîné (SHA-256)</h1>
        <button type="button" className="bouton principal" disabled={verification} onClick={verifier}>
          <Icone nom="bouclier" /> Vérifier l'intégrité SHA-256
        </button>
      </div>
      {resultat && (
        <p className={resultat.startsWith('Anomalie') ? 'boite-info alerte' : 'boite-info'} role="status">
          {resultat}
        </p>
      )}
      {erreur && (
        <p className="ligne-erreur" role="alert">
          {erreur}
        </p>
      )}
      <div className="carte tableau-defilant">
        <table className="tableau">
          <thead>
            <tr>
              <th>Horodatage UTC</th>
              <th>Utilisateur</th>
              <th>Action</th>
              <th>Cible</th>
              <th>Empreinte</th>
            </tr>
          </thead>
          <tbody>
            {entrees.map((e) => (
              <tr key={e.id}>
                <td className="nowrap">{horodatageAffiche(e.horodatage)}</td>
                <td>{e.utilisateur}</td>
                <td>{e.action}</td>
                <td className="coupure">{e.cible}</td>
                <td className="mono">{e.hash_courant.slice(0, 12)}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </section>
  );
}
