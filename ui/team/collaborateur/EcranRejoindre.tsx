// The join screen of a collaborator device: the invitation code tab, then sign-in with the
// compulsory personalisation at the first access; or a direct sign-in.
import { useState, type FormEvent } from 'react';
import { NOM_APPLICATION } from '../../domain/application';
import {
  COMPTE_DIRECT,
  seConnecter,
  validerCode,
  type CompteAJoindre,
  type SaisieConnexion,
} from './connexion';
import type { ReseauWifi } from './reseau';
import './rejoindre.css';

interface Proprietes {
  reseau: ReseauWifi;
  nomStructure?: string;
  codeInitial: string;
  messageInitial: string;
  libelleAppareil: string;
  deriver: (secret: string, sel: string) => Promise<string>;
  nouveauSel: () => string;
  surConnecte: (jeton: string, compte: Record<string, unknown>, structure: unknown) => void;
}

const chiffres = (v: string) => v.replace(/\D/g, '').slice(0, 6);
const SAISIE_VIDE: SaisieConnexion = {
  identifiant: '',
  motDePasse: '',
  pin: '',
  nouveauMotDePasse: '',
  confirmationMotDePasse: '',
  nouveauPin: '',
  confirmationPin: '',
};

export function EcranRejoindre(p: Proprietes) {
  const [onglet, setOnglet] = useState<'code' | 'connexion'>('code');
  const [code, setCode] = useState(p.codeInitial);
  const [compte, setCompte] = useState<CompteAJoindre>(COMPTE_DIRECT);
  const [saisie, setSaisie] = useState<SaisieConnexion>(SAISIE_VIDE);
  const [info, setInfo] = useState('');
  const [erreur, setErreur] = useState(p.messageInitial);
  const [enCours, setEnCours] = useState(false);
  const champ = (cle: keyof SaisieConnexion, valeur: string) => setSaisie((s) => ({ ...s, [cle]: valeur }));
  /** A hidden input; without an autocomplete hint it is a PIN: digits only, six at most. */
  const secret = (cle: keyof SaisieConnexion, libelle: string, autoComplete?: string) => (
    <label className="champ">
      <span className="libelle">{libelle}</span>
      <input
        type="password"
        inputMode={autoComplete ? undefined : 'numeric'}
        autoComplete={autoComplete ?? 'off'}
        value={saisie[cle]}
        onChange={(e) => champ(cle, autoComplete ? e.target.value : chiffres(e.target.value))}
      />
    </label>
  );

  async function envoyerCode(e: FormEvent) {
    e.preventDefault();
    if (enCours) return;
    setEnCours(true);
    setErreur('');
    try {
      const r = await validerCode(p.reseau, code, p.libelleAppareil);
      if (!r.ok) {
        setErreur(r.message);
        return;
      }
      setCompte(r.compte);
      setSaisie({ ...SAISIE_VIDE, identifiant: r.compte.identifiant });
      setInfo(r.message);
      setOnglet('connexion');
    } finally {
      setEnCours(false);
    }
  }

  async function connecter(e: FormEvent) {
    e.preventDefault();
    if (enCours) return;
    setEnCours(true);
    setErreur('');
    try {
      const r = await seConnecter(
        {
          reseau: p.reseau,
          deriver: p.deriver,
          nouveauSel: p.nouveauSel,
          libelleAppareil: p.libelleAppareil,
        },
        compte,
        saisie,
      );
      if (r.etape === 'connecte') {
        p.surConnecte(r.jeton, r.compte, r.structure);
        return;
      }
      setCompte(r.compte);
      if (r.etape === 'personnaliser') setInfo(r.message);
      else setErreur(r.message);
    } finally {
      setEnCours(false);
    }
  }

  const choisirDirect = () => {
    setOnglet('connexion');
    setCompte(COMPTE_DIRECT);
    setInfo('');
  };
  const premier = compte.premierAcces;
  const depuisCode = compte.code !== '';

  return (
    <main className="ecran-rejoindre">
      <section className="carte carte-rejoindre" aria-labelledby="titre-rejoindre">
        <img className="logo-rejoindre" src="medias/logos/logo-atelix-hdr.svg" alt="" />
        <h1 id="titre-rejoindre">{onglet === 'code' ? "Rejoindre l'équipe" : 'Connexion collaborateur'}</h1>
        <p className="texte-doux">
          {NOM_APPLICATION} · {p.nomStructure || "Réseau Wi-Fi local de l'équipe"}
        </p>
        <div role="tablist" className="onglets-rejoindre">
          <button
            type="button"
            role="tab"
            aria-selected={onglet === 'code'}
            className="bouton"
            onClick={() => setOnglet('code')}
          >
            Code d'invitation (15 min)
          </button>
          <button
            type="button"
            role="tab"
            aria-selected={onglet === 'connexion'}
            className="bouton"
            onClick={choisirDirect}
          >
            Connexion directe
          </button>
        </div>
        {info && (
          <p className="boite-info" role="status">
            {info}
          </p>
        )}
        {erreur && (
          <p className="boite-info alerte" role="alert">
            {erreur}
          </p>
        )}
        {onglet === 'code' ? (
          <form onSubmit={(e) => void envoyerCode(e)}>
            <p>
              Saisissez le code d'invitation à 6 chiffres (valable 15 minutes) communiqué par le Propriétaire
              de l'appareil maître.
            </p>
            <label className="champ">
              <span className="libelle">Code d'invitation à 6 chiffres *</span>
              <input
                inputMode="numeric"
                autoComplete="one-time-code"
                placeholder="000000"
                value={code}
                onChange={(e) => setCode(chiffres(e.target.value))}
              />
            </label>
            <button type="submit" className="bouton principal" disabled={enCours}>
              {enCours ? 'Vérification en cours...' : "Valider le code d'invitation"}
            </button>
          </form>
        ) : (
          <form onSubmit={(e) => void connecter(e)}>
            {compte.nomComplet && <p>Collaborateur : {compte.nomComplet}</p>}
            <label className="champ">
              <span className="libelle">Identifiant collaborateur *</span>
              <input
                value={saisie.identifiant}
                readOnly={depuisCode}
                autoComplete="username"
                onChange={(e) => champ('identifiant', e.target.value)}
              />
            </label>
            {compte.aMotDePasse &&
              secret(
                'motDePasse',
                premier ? 'Mot de passe initial (remis par le Propriétaire) *' : 'Mot de passe personnel *',
                'current-password',
              )}
            {secret('pin', premier ? 'Code PIN initial à 6 chiffres *' : 'Code PIN personnel à 6 chiffres *')}
            {premier && (
              <fieldset className="premier-acces">
                <legend>Premier accès — Personnalisation obligatoire</legend>
                {secret('nouveauMotDePasse', 'Nouveau mot de passe personnel (6+ car.) *', 'new-password')}
                {secret('confirmationMotDePasse', 'Confirmer le nouveau mot de passe *', 'new-password')}
                {secret('nouveauPin', 'Nouveau PIN (6 chiffres) *')}
                {secret('confirmationPin', 'Confirmer le nouveau PIN *')}
              </fieldset>
            )}
            <button type="submit" className="bouton principal" disabled={enCours}>
              {enCours
                ? 'Authentification sécurisée...'
                : premier
                  ? "Enregistrer mes accès et ouvrir l'application"
                  : "Se connecter à l'équipe"}
            </button>
          </form>
        )}
      </section>
    </main>
  );
}
