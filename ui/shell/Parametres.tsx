// The settings screen: the business identity and document settings, the default WhatsApp number,
// then the display section (field height and label gap with a live preview, and demo data). One
// message line at the top shows the last result of any section.
import { useState } from 'react';
import { LiensReglages } from '../documents/reglages/LiensReglages';
import { LigneMessage } from '../documents/reglages/LigneMessage';
import { ReglagesDocuments } from '../documents/reglages/ReglagesDocuments';
import type { ProfilStructure } from '../domain/profilStructure';
import type { Stockage } from '../store/stockage';
import { effacerExemples, genererExemples } from '../store/records';
import type { BaseTekvor } from '../store/db';
import {
  defautsAffichage,
  ECART_MAX,
  ECART_MIN,
  HAUTEUR_MAX,
  HAUTEUR_MIN,
  type PreferencesAffichage,
} from './affichage';
import { Icone } from '../commun/Icone';
import { messageErreur } from '../domain/erreurs';
import { SectionEchanges } from '../echanges/SectionEchanges';
import { SectionSauvegardesAuto } from '../echanges/SectionSauvegardesAuto';
import { SectionWhatsApp } from './SectionWhatsApp';
import { SectionGarantie } from '../modules/liens/appareil/SectionGarantie';
import { SectionRecu } from '../documents/reglages/SectionRecu';

interface Proprietes {
  affichage: PreferencesAffichage;
  changerAffichage: (p: PreferencesAffichage) => void;
  modeTelephone: boolean;
  db: BaseTekvor;
  utilisateur: string;
  surDonneesModifiees: () => void;
  profil: ProfilStructure;
  stockage: Stockage | undefined;
  surProfilEnregistre: (p: ProfilStructure) => void;
  /** One pull cycle of the team server, when it runs on this device. */
  lancerCycleWifi?: () => Promise<void>;
}

export function Parametres({
  affichage,
  changerAffichage,
  modeTelephone,
  db,
  utilisateur,
  surDonneesModifiees,
  profil,
  stockage,
  surProfilEnregistre,
  lancerCycleWifi,
}: Proprietes) {
  const [message, setMessage] = useState('');
  const unite = modeTelephone ? 'dp' : 'px';

  async function exemples(generer: boolean) {
    try {
      const n = generer ? await genererExemples(db, utilisateur) : await effacerExemples(db, utilisateur);
      setMessage(
        generer ? `${n} exemples créés.` : `${n} exemples supprimés (vos fiches réelles sont préservées).`,
      );
      surDonneesModifiees();
    } catch (e) {
      setMessage(`Opération impossible : ${messageErreur(e)}`);
    }
  }

  // What every section that saves one profile setting needs.
  const reglageProfil = {
    db,
    utilisateur,
    profil,
    surProfilEnregistre,
    lancerCycleWifi,
    signaler: setMessage,
  };

  return (
    <section className="ecran parametres">
      <h1 className="titre-ecran">Paramètres</h1>
      <LigneMessage message={message} fermer={() => setMessage('')} />
      {modeTelephone && <LiensReglages />}
      <ReglagesDocuments
        db={db}
        utilisateur={utilisateur}
        profil={profil}
        stockage={stockage}
        surProfilEnregistre={surProfilEnregistre}
        lancerCycleWifi={lancerCycleWifi}
        signaler={setMessage}
      />
      <SectionWhatsApp {...reglageProfil} />
      <SectionGarantie {...reglageProfil} />
      <SectionRecu {...reglageProfil} />
      <SectionSauvegardesAuto db={db} />
      <section id="reglages-affichage" className="carte section-reglages" aria-labelledby="titre-affichage">
        <h2 id="titre-affichage" tabIndex={-1}>
          Affichage des formulaires, sauvegardes chiffrées et exemples
        </h2>
        <div className="grille-reglages">
          <label className="reglage">
            <span>
              Hauteur ({affichage.hauteurChampPx} {unite})
            </span>
            <input
              type="range"
              min={HAUTEUR_MIN}
              max={HAUTEUR_MAX}
              value={affichage.hauteurChampPx}
              onChange={(e) => changerAffichage({ ...affichage, hauteurChampPx: Number(e.target.value) })}
            />
          </label>
          <label className="reglage">
            <span>
              Écart libellé ({affichage.espacementLibellePx} {unite})
            </span>
            <input
              type="range"
              min={ECART_MIN}
              max={ECART_MAX}
              value={affichage.espacementLibellePx}
              onChange={(e) =>
                changerAffichage({ ...affichage, espacementLibellePx: Number(e.target.value) })
              }
            />
          </label>
        </div>
        <div className="carte apercu">
          <h3>Aperçu immédiat (mémorisé pour votre compte)</h3>
          <label className="champ">
            <span className="libelle">Exemple de libellé</span>
            <input
              readOnly
              value={
                modeTelephone
                  ? 'Saisie 40 dp / 2 dp — compacte et confortable'
                  : 'Saisie confortable 16 px — hauteur et espacement appliqués'
              }
            />
          </label>
        </div>
        <div className="rangee-boutons">
          <button
            type="button"
            className="bouton"
            onClick={() => changerAffichage(defautsAffichage(modeTelephone))}
          >
            {modeTelephone ? 'Rétablir par défaut (40 dp / 2 dp)' : 'Rétablir les valeurs par défaut'}
          </button>
          <button type="button" className="bouton" onClick={() => exemples(true)}>
            <Icone nom="exemples" /> Générer des exemples
          </button>
          <button type="button" className="bouton danger" onClick={() => exemples(false)}>
            <Icone nom="corbeille" /> Effacer les exemples
          </button>
        </div>
        <SectionEchanges
          partie="sauvegarde"
          db={db}
          utilisateur={utilisateur}
          profil={profil}
          surProfilRestaure={surProfilEnregistre}
          surDonneesModifiees={surDonneesModifiees}
          signaler={setMessage}
        />
      </section>
    </section>
  );
}
