// The title dialog: an on-screen rendering of a certificate or diploma and the button that saves
// the official PDF. The rendering is a sheet of paper, so it stays light in the dark theme too.
import { useState } from 'react';
import { Dialogue } from '../../commun/Dialogue';
import { Icone } from '../../commun/Icone';
import type { ProfilStructure } from '../../domain/profilStructure';
import { imagesPourPdf } from '../pdf/imagesPdf';
import { emetteurDuProfil } from './emetteur';
import { telechargerTitre, type SortiesTitre } from './telechargerTitre';
import { enteteDialogueTitre, intituleTitre, mentionEcran, type TitreFormation } from './titre';

interface ProprietesDialogueTitre {
  readonly titre: TitreFormation;
  /** The workshop's settings: it issues the title. */
  readonly profil: ProfilStructure;
  readonly sorties: SortiesTitre;
  readonly onFermer: () => void;
  /** The outcome of the download, for the training screen's message line. */
  readonly surMessage: (message: string) => void;
}

export function DialogueTitre({
  titre: propose,
  profil,
  sorties,
  onFermer,
  surMessage,
}: ProprietesDialogueTitre) {
  const [occupe, setOccupe] = useState(false);
  // The name printed on the title can be corrected before the file is made.
  const [nom, setNom] = useState(propose.apprenant);
  const titre: TitreFormation = { ...propose, apprenant: nom.trim() || propose.apprenant };
  const emetteur = emetteurDuProfil(profil);
  const entete = enteteDialogueTitre(titre.type);

  async function telecharger() {
    setOccupe(true);
    const r = await telechargerTitre(titre, sorties, emetteurDuProfil(await imagesPourPdf(profil)));
    setOccupe(false);
    surMessage(r.message || 'Titre PDF généré.');
  }

  return (
    <Dialogue
      nommePar="entete-dialogue-titre"
      fermer={onFermer}
      className="dialogue-titre"
      classeFond="fond-dialogue-titre"
    >
      <div className="dialogue-titre-haut">
        <h2 id="entete-dialogue-titre">{entete}</h2>
        <button type="button" className="bouton" onClick={onFermer}>
          Fermer
        </button>
      </div>

      <label className="champ-titulaire">
        <span>Nom porté sur le titre</span>
        <input
          type="text"
          value={nom}
          maxLength={120}
          autoComplete="name"
          onChange={(e) => setNom(e.target.value)}
        />
      </label>

      <div className="apercu-titre" aria-label={`Aperçu : ${intituleTitre(titre.type)}`}>
        <div className="apercu-bande" aria-hidden="true" />
        <div className="apercu-entete">
          <div>
            <div className="apercu-emetteur">{emetteur.nom}</div>
            {emetteur.slogan && <div className="apercu-slogan">{emetteur.slogan}</div>}
            {emetteur.contactSupport && (
              <div className="apercu-mention">WhatsApp officiel : {emetteur.contactSupport}</div>
            )}
          </div>
          {emetteur.logo ? (
            <img src={emetteur.logo} alt={`Logo ${emetteur.nom}`} className="apercu-logo" />
          ) : (
            <span />
          )}
          <div className="apercu-droite">
            <div className="apercu-ref">Réf. : {titre.reference}</div>
            <div className="apercu-mention">Réussite : {titre.dateReussite}</div>
            <div className="apercu-mention">Délivré le : {titre.dateDelivrance}</div>
          </div>
        </div>
        <div className="apercu-filet" aria-hidden="true" />
        <p className="apercu-intitule">{intituleTitre(titre.type)}</p>
        <p className="apercu-decerne">Décerné à</p>
        <p className="apercu-apprenant">{titre.apprenant}</p>
        <p className="apercu-mention-titre">{mentionEcran(titre, emetteur.nom)}</p>
        <div className="apercu-signature">
          <div className="apercu-fait">
            Fait à {emetteur.ville}, le {titre.dateDelivrance}
          </div>
          <div className="apercu-pour">POUR {emetteur.nom}</div>
          <div className="apercu-fonction">{emetteur.titreSignataire}</div>
          <div className="apercu-images">
            {emetteur.signature && (
              <img src={emetteur.signature} alt="Signature" className="apercu-image-signature" />
            )}
            {emetteur.cachet && (
              <img src={emetteur.cachet} alt={`Cachet ${emetteur.nom}`} className="apercu-image-cachet" />
            )}
          </div>
          <div className="apercu-signataire">{emetteur.nomSignataire}</div>
        </div>
      </div>

      <div className="dialogue-titre-actions">
        <button
          type="button"
          className="bouton principal"
          disabled={occupe}
          onClick={() => void telecharger()}
        >
          <Icone nom="exporter" /> Télécharger en PDF officiel
        </button>
      </div>
    </Dialogue>
  );
}
