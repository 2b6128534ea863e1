// The unlock screen: account, PIN with six dots and a status line, one button. The button is
// disabled while the PIN is derived, so a second attempt cannot start before the first ends.
// The focus waits in the PIN box, at opening and after a refusal: typing the PIN then Enter unlocks.
import { useEffect, useRef, useState, type FormEvent } from 'react';
import { ChampPin } from './ChampPin';
import type { Compte } from '../domain/compte';
import { comptesActifs, identifiantInitial, type ResultatDeverrouillage } from './deverrouillage';
import { LONGUEUR_PIN, statutPin } from './pin';
import { messageErreur } from '../domain/erreurs';

interface Proprietes {
  comptes: readonly Compte[];
  raison: string | null;
  deverrouiller: (nom: string, pin: string) => Promise<ResultatDeverrouillage>;
}

export function EcranDeverrouillage({ comptes, raison, deverrouiller }: Proprietes) {
  const actifs = comptesActifs(comptes);
  const [nom, setNom] = useState(() => identifiantInitial(comptes));
  const [pin, setPin] = useState('');
  const [erreur, setErreur] = useState('');
  const [verification, setVerification] = useState(false);
  const saisiePin = useRef<HTMLInputElement>(null);

  useEffect(() => saisiePin.current?.focus(), []);

  async function valider(e: FormEvent) {
    e.preventDefault();
    if (verification) return;
    setVerification(true);
    try {
      const r = await deverrouiller(nom, pin);
      if (!r.ok) {
        setErreur(r.message);
        if (r.viderPin) setPin('');
        saisiePin.current?.focus();
      }
    } catch (err) {
      setErreur(messageErreur(err));
    } finally {
      setVerification(false);
    }
  }

  return (
    <main className="porte">
      <form className="carte carte-porte" onSubmit={valider} noValidate aria-busy={verification}>
        <div className="porte-entete">
          <img src="/medias/logos/logo-atelix-hdr.svg" alt="" className="porte-logo" />
          <h1>TEKVOR Atelix Pro</h1>
          <p className="texte-doux">{raison || 'Session verrouillée — Déverrouillage local par PIN'}</p>
        </div>
        <label className="champ">
          <span className="libelle">Compte *</span>
          {actifs.length > 1 ? (
            <select
              value={nom}
              onChange={(e) => {
                setNom(e.target.value);
                setErreur('');
              }}
            >
              {actifs.map((c) => (
                <option key={c.id} value={c.identifiant}>
                  {`${c.nom_complet} (${c.identifiant})`}
                </option>
              ))}
            </select>
          ) : (
            <input
              value={nom}
              autoComplete="username"
              onChange={(e) => {
                setNom(e.target.value);
                setErreur('');
              }}
            />
          )}
        </label>
        <ChampPin
          libelle="Code PIN (6 chiffres) *"
          placeholder="••••••"
          saisieRef={saisiePin}
          valeur={pin}
          surChangement={(v) => {
            setPin(v);
            setErreur('');
          }}
        />
        <div className="points-pin" aria-hidden="true">
          {Array.from({ length: LONGUEUR_PIN }, (_, i) => (
            <span key={i} className={i < pin.length ? 'point plein' : 'point'} />
          ))}
        </div>
        <p className="statut-pin" role="status">
          {statutPin(pin, verification)}
        </p>
        {erreur && (
          <p className="ligne-erreur" role="alert">
            {erreur}
          </p>
        )}
        <button type="submit" className="bouton principal pleine-largeur" disabled={verification}>
          {verification ? 'Vérification...' : "Déverrouiller l'application"}
        </button>
      </form>
    </main>
  );
}
