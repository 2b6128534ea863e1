// The exchange controls: the encrypted backup (export and restore, each through the passphrase
// dialog) on the settings screen, and the sync package (export, import) on the team screen. The
// conflicts an import raises are resolved in the dialog the root keeps over every screen.
// Results go to the screen's message line.
import { useRef, useState } from 'react';
import type { ProfilStructure } from '../domain/profilStructure';
import { enregistrerFichierTexte } from '../documents/sorties/enregistrerFichierTexte';
import { Icone } from '../commun/Icone';
import type { BaseTekvor } from '../store/db';
import { DialogueSauvegarde, type ModeSauvegarde } from './DialogueSauvegarde';
import {
  type ContexteEchanges,
  exporterPaquetSync,
  exporterSauvegarde,
  importerPaquetSync,
  restaurerSauvegarde,
} from './fluxEchanges';
import { ChoixFichierJson } from './ChoixFichierJson';
import './echanges.css';

interface Proprietes {
  /** `sauvegarde` on the settings screen, `synchro` on the team screen. */
  partie: 'sauvegarde' | 'synchro';
  db: BaseTekvor;
  utilisateur: string;
  profil: ProfilStructure;
  surProfilRestaure: (p: ProfilStructure) => void;
  surDonneesModifiees: () => void;
  signaler: (message: string) => void;
}

type Dialogue = { mode: 'export' } | { mode: 'restauration'; texte: string };

export function SectionEchanges(p: Proprietes) {
  const [dialogue, setDialogue] = useState<Dialogue | null>(null);
  const [paquetEnCours, setPaquetEnCours] = useState(false);
  const restaurer = useRef<() => void>(() => undefined);
  const importer = useRef<() => void>(() => undefined);
  const ctx: ContexteEchanges = {
    db: p.db,
    utilisateur: p.utilisateur,
    enregistrer: (nom, type, texte) => enregistrerFichierTexte(nom, type, texte, false),
    maintenantMs: () => Date.now(),
  };

  async function confirmer(mode: ModeSauvegarde, phrase: string, texte: string) {
    if (mode === 'export') {
      const message = await exporterSauvegarde(ctx, p.profil, phrase);
      setDialogue(null);
      p.signaler(message);
      return;
    }
    const r = await restaurerSauvegarde(ctx, texte, phrase);
    if (r.structure) p.surProfilRestaure(r.structure);
    p.surDonneesModifiees();
    setDialogue(null);
    p.signaler(r.message);
  }

  async function paquet(travail: () => Promise<string>) {
    setPaquetEnCours(true);
    try {
      p.signaler(await travail());
      p.surDonneesModifiees();
    } finally {
      setPaquetEnCours(false);
    }
  }

  return (
    <div
      className="echanges"
      aria-label={p.partie === 'sauvegarde' ? 'Sauvegardes chiffrées' : 'Paquets de synchronisation'}
      role="group"
    >
      <div className="rangee-boutons">
        {p.partie === 'sauvegarde' ? (
          <>
            <button
              type="button"
              className="bouton principal"
              onClick={() => setDialogue({ mode: 'export' })}
            >
              <Icone nom="cadenas" /> Exporter sauvegarde AES-256-GCM
            </button>
            <button type="button" className="bouton" onClick={() => restaurer.current()}>
              <Icone nom="restaurer" /> Restaurer sauvegarde
            </button>
          </>
        ) : (
          <>
            <button
              type="button"
              className="bouton"
              disabled={paquetEnCours}
              onClick={() => void paquet(() => exporterPaquetSync(ctx, p.profil))}
            >
              <Icone nom="exporter" /> Exporter paquet sync (.json)
            </button>
            <button
              type="button"
              className="bouton"
              disabled={paquetEnCours}
              onClick={() => importer.current()}
            >
              <Icone nom="importer" /> Importer paquet sync (.json)
            </button>
          </>
        )}
      </div>
      <ChoixFichierJson
        nom="Fichier de sauvegarde"
        ouvrir={restaurer}
        surTexte={(texte) => setDialogue({ mode: 'restauration', texte })}
        surErreur={p.signaler}
      />
      <ChoixFichierJson
        nom="Paquet de synchronisation"
        ouvrir={importer}
        surTexte={(texte) => void paquet(() => importerPaquetSync(ctx, texte))}
        surErreur={p.signaler}
      />
      {dialogue && (
        <DialogueSauvegarde
          mode={dialogue.mode}
          fichierVide={dialogue.mode === 'restauration' && dialogue.texte.trim() === ''}
          confirmer={(phrase) =>
            confirmer(dialogue.mode, phrase, dialogue.mode === 'restauration' ? dialogue.texte : '')
          }
          annuler={() => setDialogue(null)}
        />
      )}
    </div>
  );
}
