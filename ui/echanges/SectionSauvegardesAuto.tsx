// The settings' "Sauvegardes automatiques" section: on/off (the passphrase dialog when switching
// on), the folder, "Sauvegarder maintenant", the files present and the last result. Only the PC
// application writes files into a folder: in a browser the section says so.
import { useCallback, useEffect, useId, useRef, useState } from 'react';
import { messageErreur } from '../domain/erreurs';
import { host } from '../host/host';
import type { BaseTekvor } from '../store/db';
import { type EtatSauvegarde, lireEtatSauvegarde } from '../store/etatSauvegarde';
import {
  activerSauvegardeAuto,
  changerDossierSauvegardeAuto,
  desactiverSauvegardeAuto,
  lireReglageSauvegardeAuto,
  type ReglageSauvegardeAuto,
} from '../store/reglageSauvegardeAuto';
import { DialogueActivationSauvegardeAuto } from './DialogueActivationSauvegardeAuto';
import { type Invoquer, sauvegarderAutomatiquement } from './sauvegardeAuto';
import './echanges.css';

export const MESSAGE_HORS_PC =
  'Les sauvegardes automatiques nécessitent l’application TEKVOR Atelix Pro sur le PC.';

interface Proprietes {
  db: BaseTekvor;
  /** The host bridge; replaced in tests. */
  hote?: { estDansHote: () => boolean; invoke: Invoquer };
}

type Fichier = { nom: string; octets: number; modifie_ms: number };

const dateHeure = (ms: number) =>
  new Date(ms).toLocaleString('fr-FR', { dateStyle: 'short', timeStyle: 'short' });
const taille = (octets: number) =>
  octets >= 1024 * 1024 ? `${(octets / 1024 / 1024).toFixed(1)} Mo` : `${Math.ceil(octets / 1024)} Ko`;

export function SectionSauvegardesAuto({ db, hote = host }: Proprietes) {
  const id = useId();
  const dansHote = hote.estDansHote();
  const [reglage, setReglage] = useState<ReglageSauvegardeAuto>();
  const [etat, setEtat] = useState<EtatSauvegarde>({});
  const [dossierSaisi, setDossierSaisi] = useState('');
  const [dossierDefaut, setDossierDefaut] = useState('');
  const [fichiers, setFichiers] = useState<Fichier[]>([]);
  const [message, setMessage] = useState('');
  const [dialogue, setDialogue] = useState(false);
  const [enCours, setEnCours] = useState(false);
  // What the user types is never overwritten by a reading that ends after it.
  const dossierTape = useRef(false);

  const relire = useCallback(async () => {
    const r = await lireReglageSauvegardeAuto(db);
    setReglage(r);
    if (!dossierTape.current) setDossierSaisi(r.dossier);
    setEtat(await lireEtatSauvegarde(db));
    if (!dansHote) return;
    try {
      setDossierDefaut(await hote.invoke('dossier_sauvegardes', { dossier: '' }));
      setFichiers((await hote.invoke('lister_sauvegardes', { dossier: r.dossier })).fichiers);
    } catch (e) {
      setFichiers([]);
      setMessage(messageErreur(e));
    }
  }, [db, dansHote, hote]);

  useEffect(() => {
    void relire();
  }, [relire]);

  if (!dansHote)
    return (
      <section className="carte section-reglages" aria-labelledby={`${id}-titre`}>
        <h2 id={`${id}-titre`}>Sauvegardes automatiques</h2>
        <p>{MESSAGE_HORS_PC}</p>
      </section>
    );

  async function activer(phrase: string) {
    await activerSauvegardeAuto(phrase, reglage?.dossier ?? '', db);
    setDialogue(false);
    setMessage('Sauvegardes automatiques activées : au premier démarrage de chaque jour et à la fermeture.');
    await relire();
  }

  async function basculer(actif: boolean) {
    if (actif) {
      setDialogue(true);
      return;
    }
    await desactiverSauvegardeAuto(db);
    setMessage('Sauvegardes automatiques désactivées.');
    await relire();
  }

  async function enregistrerDossier() {
    const dossier = dossierSaisi.trim();
    try {
      const chemin = await hote.invoke('dossier_sauvegardes', { dossier });
      await changerDossierSauvegardeAuto(dossier, db);
      dossierTape.current = false;
      setMessage(`Dossier des sauvegardes : ${chemin}`);
      await relire();
    } catch (e) {
      setMessage(messageErreur(e));
    }
  }

  async function maintenant() {
    setEnCours(true);
    setMessage('Sauvegarde en cours…');
    const r = await sauvegarderAutomatiquement({ db, invoquer: hote.invoke, maintenantMs: () => Date.now() });
    setMessage(r.message);
    setEnCours(false);
    await relire();
  }

  const actif = reglage?.actif === true;
  return (
    <section
      id="reglages-sauvegardes-auto"
      className="carte section-reglages"
      aria-labelledby={`${id}-titre`}
    >
      <h2 id={`${id}-titre`}>Sauvegardes automatiques</h2>
      <p>
        Au premier démarrage de chaque jour et à la fermeture de l’application ; les 7 dernières sauvegardes
        quotidiennes et 4 hebdomadaires sont gardées.
      </p>
      <label className="case-sauvegarde-auto">
        <input type="checkbox" checked={actif} onChange={(e) => void basculer(e.target.checked)} />
        <span>Activer les sauvegardes automatiques</span>
      </label>
      <label className="champ" htmlFor={`${id}-dossier`}>
        <span className="libelle">Dossier (vide : dossier par défaut)</span>
        <input
          id={`${id}-dossier`}
          value={dossierSaisi}
          placeholder={dossierDefaut}
          onChange={(e) => {
            dossierTape.current = true;
            setDossierSaisi(e.target.value);
          }}
        />
      </label>
      <div className="rangee-boutons">
        <button type="button" className="bouton" onClick={() => void enregistrerDossier()}>
          Enregistrer le dossier
        </button>
        <button
          type="button"
          className="bouton principal"
          disabled={!actif || enCours}
          onClick={() => void maintenant()}
        >
          Sauvegarder maintenant
        </button>
      </div>
      {message && <p role="status">{message}</p>}
      <p>
        Dernière sauvegarde :{' '}
        {etat.derniereReussie ? dateHeure(Date.parse(etat.derniereReussie)) : 'aucune pour le moment'}
      </p>
      {etat.dernierEchec && (
        <p className="erreur" role="alert">
          {etat.dernierEchec.message} ({dateHeure(Date.parse(etat.dernierEchec.le))})
        </p>
      )}
      <h3>Fichiers présents ({fichiers.length})</h3>
      <ul className="liste-sauvegardes">
        {[...fichiers].reverse().map((f) => (
          <li key={f.nom}>
            {dateHeure(f.modifie_ms)} — {f.nom} — {taille(f.octets)}
          </li>
        ))}
      </ul>
      {dialogue && (
        <DialogueActivationSauvegardeAuto confirmer={activer} annuler={() => setDialogue(false)} />
      )}
    </section>
  );
}
