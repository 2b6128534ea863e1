// The cash book's "Clôture de caisse" button and the dialog it opens, with the report's flows:
// the day's last close, marked with the changes since, as an A4 PDF saved or printed through the
// usual output channels.
import { useState } from 'react';
import { contenuRapportCloture } from '../../domain/caisse/rapport';
import { dateDuJour } from '../../domain/dates';
import type { ProfilStructure } from '../../domain/profilStructure';
import { descriptionRapportCloture, nomFichierRapport } from '../../documents/cloture/rapportA4';
import { contenuBandeRapportCloture } from '../../documents/cloture/rapportBande';
import { exporterRecu, imprimerRecu } from '../../documents/recus/fluxRecus';
import { largeurRecu } from '../../documents/recus/reglageRecu';
import { sortiesComptoir } from '../liens/comptoir/sortiesComptoir';
import { fluxExport, fluxImpression, type SortiesDocument } from '../../documents/fluxDocuments';
import type { AccesDonnees } from '../../donnees/acces';
import type { BaseTekvor } from '../../store/db';
import { DialogueCloture } from './DialogueCloture';
import { useClotureCaisse } from './useClotureCaisse';
import './cloture.css';

const RAPPORT = 'Rapport de clôture';

export interface ProprietesClotureCaisse {
  readonly acces: AccesDonnees;
  readonly db: BaseTekvor;
  readonly utilisateur: string;
  readonly structure: ProfilStructure;
  readonly sorties: SortiesDocument;
  readonly maintenant: () => Date;
}

export function ClotureCaisse(p: ProprietesClotureCaisse) {
  const [ouvert, setOuvert] = useState(false);
  return (
    <>
      <button type="button" className="bouton bouton-cloture" onClick={() => setOuvert(true)}>
        Clôture de caisse
      </button>
      {ouvert && <ClotureOuverte {...p} fermer={() => setOuvert(false)} />}
    </>
  );
}

function ClotureOuverte(p: ProprietesClotureCaisse & { readonly fermer: () => void }) {
  const etat = useClotureCaisse(p);

  const largeur = largeurRecu(p.structure);

  function rapport() {
    if (!etat.derniere) return null;
    const contenu = contenuRapportCloture(etat.derniere, etat.modifications);
    return descriptionRapportCloture(contenu, p.structure, dateDuJour(p.maintenant()));
  }

  function rapportBande() {
    if (!etat.derniere) return null;
    return contenuBandeRapportCloture(contenuRapportCloture(etat.derniere, etat.modifications), p.structure);
  }

  return (
    <DialogueCloture
      etat={etat}
      devise={p.structure.devise}
      maintenant={p.maintenant}
      onFermer={p.fermer}
      onRapportPdf={() => {
        const desc = rapport();
        if (!desc || !etat.derniere) return;
        const nom = nomFichierRapport(etat.derniere.jour, p.maintenant().getTime());
        void fluxExport(desc, nom, false, p.sorties).then(etat.signaler);
      }}
      onImprimerRapport={() => {
        const desc = rapport();
        if (desc) void fluxImpression(desc, p.sorties).then(etat.signaler);
      }}
      largeurRecu={largeur}
      onRapportRecuPdf={() => {
        const contenu = rapportBande();
        if (!contenu || !etat.derniere) return;
        const nom = nomFichierRapport(etat.derniere.jour, p.maintenant().getTime()).replace(
          /\.pdf$/,
          `-${largeur}mm.pdf`,
        );
        void exporterRecu(contenu, largeur, nom, sortiesComptoir(p.sorties), false, RAPPORT).then(
          etat.signaler,
        );
      }}
      onImprimerRapportRecu={() => {
        const contenu = rapportBande();
        if (contenu)
          void imprimerRecu(contenu, largeur, sortiesComptoir(p.sorties), RAPPORT).then(etat.signaler);
      }}
    />
  );
}
