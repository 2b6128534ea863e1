// The title dialog: an on-screen rendering of a certificate or diploma and the button that saves
// the official PDF. The rendering is a sheet of paper, so it stays light in the dark theme too.
import { useEffect, useRef, useState } from 'react';
import { Icone } from '../../commun/Icone';
import { EMETTEUR, adresseSvg } from './emetteur';
import { telechargerTitre, type SortiesTitre } from './telechargerTitre';
import { enteteDialogueTitre, intituleTitre, mentionEcran, type TitreFormation } from './titre';

interface ProprietesDialogueTitre {
  readonly titre: TitreFormation;
  readonly sorties: SortiesTitre;
  readonly onFermer: () => void;
  /** The outcome of the download, for the training screen's message line. */
  readonly surMessage: (message: string) => void;
}

const LOGO = adresseSvg(EMETTEUR.logoSvg);
const SIGNATURE = adresseSvg(EMETTEUR.signatureSvg);
const CACHET = adresseSvg(EMETTEUR.cachetSvg);

export function DialogueTitre({ titre, sorties, onFermer, surMessage }: ProprietesDialogueTitre) {
  const boite = useRef<HTMLDivElement>(null);
  const [occupe, setOccupe] = useState(false);
  const entete = enteteDialogueTitre(titre.type);

  useEffect(() => {
    const precedent = document.activeElement as HTMLElement | null;
    boite.current?.querySelector<HTMLElement>('button')?.focus();
    return () => precedent?.focus?.();
  }, []);

  async function telecharger() {
    setOccupe(true);
    const r = await telechargerTitre(titre, sorties);
    setOccupe(false);
    surMessage(r.message || 'Titre PDF généré.');
  }

  return (
    <div className="fond-dialogue-titre">
      <div
        ref={boite}
        role="dialog"
        aria-modal="true"
        aria-labelledby="entete-dialogue-titre"
        className="dialogue-titre"
        onKeyDown={(e) => {
          if (e.key === 'Escape') {
            e.stopPropagation();
            onFermer();
          }
        }}
      >
        <div className="dialogue-titre-haut">
          <h2 id="entete-dialogue-titre">{entete}</h2>
          <button type="button" className="bouton" onClick={onFermer}>
            Fermer
          </button>
        </div>

        <div className="feuille-titre" aria-label={`Aperçu : ${intituleTitre(titre.type)}`}>
          <div className="feuille-bande" aria-hidden="true" />
          <div className="feuille-entete">
            <div>
              <div className="feuille-emetteur">{EMETTEUR.nom}</div>
              <div className="feuille-slogan">{EMETTEUR.slogan}</div>
              <div className="feuille-mention">WhatsApp officiel : {EMETTEUR.contactSupport}</div>
            </div>
            <img src={LOGO} alt={`Logo ${EMETTEUR.nom}`} className="feuille-logo" />
            <div className="feuille-droite">
              <div className="feuille-ref">Réf. : {titre.reference}</div>
              <div className="feuille-mention">Réussite : {titre.dateReussite}</div>
              <div className="feuille-mention">Délivré le : {titre.dateDelivrance}</div>
            </div>
          </div>
          <div className="feuille-filet" aria-hidden="true" />
          <p className="feuille-intitule">{intituleTitre(titre.type)}</p>
          <p className="feuille-decerne">Décerné à</p>
          <p className="feuille-apprenant">{titre.apprenant}</p>
          <p className="feuille-mention-titre">{mentionEcran(titre, EMETTEUR.nom)}</p>
          <div className="feuille-signature">
            <div className="feuille-fait">
              Fait à {EMETTEUR.ville}, le {titre.dateDelivrance}
            </div>
            <div className="feuille-pour">POUR {EMETTEUR.nom}</div>
            <div className="feuille-fonction">{EMETTEUR.titreSignataire}</div>
            <div className="feuille-images">
              <img src={SIGNATURE} alt="Signature" className="feuille-image-signature" />
              <img src={CACHET} alt={`Cachet ${EMETTEUR.nom}`} className="feuille-image-cachet" />
            </div>
            <div className="feuille-signataire">{EMETTEUR.nomSignataire}</div>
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
      </div>
    </div>
  );
}
