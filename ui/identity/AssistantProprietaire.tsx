// The owner set-up assistant: two steps in one card, the draft saved after every change.
import { useState, type FormEvent } from 'react';
import { ChoixPays } from '../commun/ChoixPays';
import type { ProfilStructure } from '../domain/profilStructure';
import {
  construireProfil,
  ecrireBrouillon,
  effacerBrouillon,
  lireBrouillon,
  refusCreation,
  type BrouillonAssistant,
} from './assistant';
import { ChampPin } from './ChampPin';
import type { Stockage } from '../store/stockage';
import { messageErreur } from '../domain/erreurs';

interface Proprietes {
  stockage: Stockage | undefined;
  /** Creates the owner; rejects with an Error whose message is shown. */
  creer: (entree: { identifiant: string; pin: string; profil: ProfilStructure }) => Promise<void>;
}

export function AssistantProprietaire({ stockage, creer }: Proprietes) {
  const [brouillon, setBrouillon] = useState<BrouillonAssistant>(() => lireBrouillon(stockage));
  const [pin, setPin] = useState('');
  const [erreur, setErreur] = useState('');
  const [enCours, setEnCours] = useState(false);

  function modifier(champ: Partial<BrouillonAssistant>) {
    const suivant = { ...brouillon, ...champ };
    setBrouillon(suivant);
    ecrireBrouillon(stockage, suivant);
  }

  // Both refusals are about step-1 fields: one goes when its field changes or when the user moves on
  // to step 2, and stays when a refusal given on step 2 sends the user back to step 1.
  function changerEtape(etape: 1 | 2) {
    if (etape === 2) setErreur('');
    modifier({ etape });
  }

  async function confirmer(e?: FormEvent) {
    e?.preventDefault();
    if (enCours) return;
    const refus = refusCreation(brouillon.identifiant, pin);
    if (refus) {
      setErreur(refus);
      return;
    }
    setErreur('');
    setEnCours(true);
    try {
      await creer({ identifiant: brouillon.identifiant.trim(), pin, profil: construireProfil(brouillon) });
      effacerBrouillon(stockage);
    } catch (err) {
      setErreur(`Création du compte impossible : ${messageErreur(err)}`);
      setEnCours(false);
    }
  }

  // Disabled while the PIN is derived: a second press would create a second owner.
  const boutonCreer = (
    <button type="submit" className="bouton principal" disabled={enCours} aria-busy={enCours}>
      Créer le compte et démarrer
    </button>
  );

  return (
    <main className="porte">
      <form className="carte carte-porte" onSubmit={confirmer} noValidate>
        <div className="porte-entete">
          <img src="/medias/logos/logo-atelix-hdr.svg" alt="" className="porte-logo" />
          <h1>TEKVOR Atelix Pro</h1>
          <p className="texte-doux">Initialisation de l'appareil maître</p>
          <p className="etapes" aria-label={`Étape ${brouillon.etape} sur 2`}>
            <span className={brouillon.etape === 1 ? 'etape actif' : 'etape'}>1</span>
            <span className={brouillon.etape === 2 ? 'etape actif' : 'etape'}>2</span>
          </p>
        </div>
        {brouillon.etape === 1 ? (
          <>
            <label className="champ">
              <span className="libelle">Identifiant du Propriétaire *</span>
              <input
                value={brouillon.identifiant}
                autoComplete="username"
                onChange={(e) => {
                  setErreur('');
                  modifier({ identifiant: e.target.value });
                }}
              />
            </label>
            <ChampPin
              libelle="Code PIN personnel (6 chiffres) *"
              valeur={pin}
              surChangement={(v) => {
                setErreur('');
                setPin(v);
              }}
            />
            <ChoixPays
              libelle="Pays et devise (CFA / RDC hors ligne) *"
              valeur={brouillon.paysCode}
              changer={(paysCode) => modifier({ paysCode })}
            />
          </>
        ) : (
          <>
            {(
              [
                ['nomOrganisme', 'Nom de votre structure'],
                ['villeSignature', 'Ville de signature'],
                ['signataireNom', 'Nom complet du signataire'],
                ['signataireFonction', 'Fonction du signataire'],
              ] as const
            ).map(([champ, libelle]) => (
              <label className="champ" key={champ}>
                <span className="libelle">{libelle}</span>
                <input value={brouillon[champ]} onChange={(e) => modifier({ [champ]: e.target.value })} />
              </label>
            ))}
          </>
        )}
        {erreur && (
          <p className="ligne-erreur" role="alert">
            {erreur}
          </p>
        )}
        <div className="actions-porte">
          {brouillon.etape === 1 ? (
            <button type="button" className="bouton" onClick={() => changerEtape(2)}>
              Configurer ma structure
            </button>
          ) : (
            <button type="button" className="bouton" onClick={() => changerEtape(1)}>
              Précédent
            </button>
          )}
          {boutonCreer}
        </div>
      </form>
    </main>
  );
}
