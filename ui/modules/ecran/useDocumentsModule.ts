// The module screen's documents: the list and record-sheet orientations of this visit, the
// module's alignment settings, the A4 viewer's document, and the export, print, blank form and
// WhatsApp flows whose messages go to the screen's message line. A description is assembled
// afresh for each action, from the records and settings of that moment.
import { useMemo, useState } from 'react';
import { dateDuJour } from '../../domain/dates';
import type { DefinitionModule, Enregistrement } from '../../domain/definition';
import type { ProfilStructure } from '../../domain/profilStructure';
import {
  chargerAlignement,
  enregistrerAlignement,
  type ReglagesAlignement,
} from '../../documents/alignement';
import {
  assemblerFiche,
  assemblerFicheVierge,
  orientationFicheVierge,
  assemblerListe,
  resumeWhatsApp,
  type ContexteDocument,
} from '../../documents/assemblage';
import {
  fluxExport,
  fluxFicheVierge,
  fluxImpression,
  nomFichierDocument,
  nomFichierVierge,
  type SortiesDocument,
} from '../../documents/fluxDocuments';
import { definirOrientation, orientationDe } from '../../documents/orientation';
import type { DescriptionDocument, Orientation } from '../../documents/types';
import type { ServicesModule } from './servicesModule';

/** The document open in the A4 viewer: its records are those captured when it was opened. */
export interface DocumentVisionneuse {
  readonly type: 'liste' | 'fiche';
  readonly titre: string;
  readonly enregistrements: readonly Enregistrement[];
}

export const MESSAGE_WHATSAPP_FICHE = 'WhatsApp ouvert avec le récapitulatif de la fiche.';

interface OptionsDocuments {
  readonly definition: DefinitionModule;
  readonly structure: ProfilStructure;
  readonly services: ServicesModule;
  readonly signaler: (message: string) => void;
}

export function useDocumentsModule({ definition: def, structure, services, signaler }: OptionsDocuments) {
  const { stockage } = services;
  const [orientationListe, setOrientationListe] = useState<Orientation>(() =>
    orientationDe(stockage, 'liste'),
  );
  const [orientationFiche, setOrientationFiche] = useState<Orientation>(() =>
    orientationDe(stockage, 'fiche'),
  );
  const [listeChangee, setListeChangee] = useState(false);
  const [alignement, setAlignementEtat] = useState<ReglagesAlignement>(() =>
    chargerAlignement(stockage, def.id),
  );
  const [visionneuse, setVisionneuse] = useState<DocumentVisionneuse | null>(null);

  const sorties: SortiesDocument = {
    rendrePdf: services.rendrePdf,
    enregistrerFichier: services.enregistrerFichier,
    imprimer: services.imprimer,
  };
  const contexte = (): ContexteDocument => ({
    definition: def,
    structure,
    alignement,
    aujourdHui: dateDuJour(services.maintenant()),
  });

  function changerAlignement(r: ReglagesAlignement) {
    // A refused write keeps the settings for as long as the screen lives.
    setAlignementEtat(enregistrerAlignement(stockage, def.id, r));
  }

  function changerOrientationListe(o: Orientation) {
    definirOrientation(stockage, 'liste', o);
    setOrientationListe(o);
    setListeChangee(true);
  }
  function changerOrientationFiche(o: Orientation) {
    definirOrientation(stockage, 'fiche', o);
    setOrientationFiche(o);
  }

  const titreListe = `État — ${def.nom}`;
  const titreFiche = def.objetCentral;

  function decrire(doc: DocumentVisionneuse): DescriptionDocument {
    return doc.type === 'liste'
      ? assemblerListe(contexte(), doc.enregistrements, doc.titre, orientationListe)
      : assemblerFiche(contexte(), doc.enregistrements[0], doc.titre, orientationFiche);
  }

  // The viewer's sheets are re-assembled when what they show changes, not on every redraw.
  const jour = dateDuJour(services.maintenant());
  const description = useMemo(
    () => (visionneuse ? decrire(visionneuse) : null),
    // eslint-disable-next-line react-hooks/exhaustive-deps -- decrire reads exactly these
    [visionneuse, orientationListe, orientationFiche, alignement, structure, def, jour],
  );

  const nomFichier = (o: Orientation) => nomFichierDocument(def.id, o, services.maintenant().getTime());

  async function exporter(desc: DescriptionDocument, ouvrirApres = false) {
    signaler(await fluxExport(desc, nomFichier(desc.orientation), ouvrirApres, sorties));
  }
  async function imprimer(desc: DescriptionDocument) {
    signaler(await fluxImpression(desc, sorties));
  }

  return {
    orientationListe,
    orientationFiche,
    alignement,
    visionneuse,
    changerAlignement,
    changerOrientationListe,
    changerOrientationFiche,
    description,
    nomFichierPartage: visionneuse
      ? `${def.id}-${visionneuse.type === 'liste' ? orientationListe : orientationFiche}.pdf`
      : '',
    apercuListe: (affiches: readonly Enregistrement[]) =>
      setVisionneuse({ type: 'liste', titre: titreListe, enregistrements: [...affiches] }),
    apercuFiche: (e: Enregistrement) =>
      setVisionneuse({ type: 'fiche', titre: titreFiche, enregistrements: [e] }),
    fermerVisionneuse: () => setVisionneuse(null),
    /** The viewer's orientation switch: stored for the document's kind, then re-assembled. */
    orienterVisionneuse: (o: Orientation) => {
      if (visionneuse?.type === 'fiche') changerOrientationFiche(o);
      else changerOrientationListe(o);
    },
    exporterSelection: (choisis: readonly Enregistrement[]) =>
      exporter(assemblerListe(contexte(), choisis, `${def.nom} — Sélection`, orientationListe)),
    exporterFiche: (e: Enregistrement) =>
      exporter(assemblerFiche(contexte(), e, titreFiche, orientationFiche)),
    imprimerFiche: (e: Enregistrement) =>
      imprimer(assemblerFiche(contexte(), e, titreFiche, orientationFiche)),
    ficheVierge: async () => {
      const o = orientationFicheVierge(listeChangee, orientationListe, orientationDe(stockage, 'vierge'));
      const desc = assemblerFicheVierge(contexte(), o);
      signaler(await fluxFicheVierge(desc, nomFichierVierge(def.id, o), sorties));
    },
    envoyerWhatsApp: async (e: Enregistrement) => {
      const r = await services.envoyerWhatsApp(
        resumeWhatsApp(structure, def, e),
        undefined,
        typeof structure.whatsappParDefaut === 'string' ? structure.whatsappParDefaut : undefined,
      );
      signaler(r.ok ? MESSAGE_WHATSAPP_FICHE : r.message);
    },
    exporterVisionneuse: (ouvrirApres: boolean) =>
      visionneuse ? exporter(decrire(visionneuse), ouvrirApres) : Promise.resolve(),
    imprimerVisionneuse: () => (visionneuse ? imprimer(decrire(visionneuse)) : Promise.resolve()),
  };
}
