// Logo, signature and stamp for the documents: import, show or hide, and the way back to a
// blank space for a handwritten signature. Each change is saved at once.
import { useRef } from 'react';
import type { ProfilStructure } from '../../domain/profilStructure';
import { lireVisuel, MESSAGE_IMAGE_ILLISIBLE, TYPES_IMAGE_ACCEPTES } from './visuel';

type ChampImage = 'logoDataUrl' | 'signatureDataUrl' | 'cachetDataUrl';
type Drapeau = 'afficherLogo' | 'apposerSignature' | 'apposerCachet';

const VISUELS: readonly {
  image: ChampImage;
  drapeau: Drapeau;
  importer: string;
  case: string;
  apercu: string;
}[] = [
  {
    image: 'logoDataUrl',
    drapeau: 'afficherLogo',
    importer: 'Importer mon logo',
    case: 'Afficher mon logo sur les PDF',
    apercu: 'Aperçu du logo',
  },
  {
    image: 'signatureDataUrl',
    drapeau: 'apposerSignature',
    importer: 'Importer ma signature',
    case: 'Apposer ma signature',
    apercu: 'Aperçu de la signature',
  },
  {
    image: 'cachetDataUrl',
    drapeau: 'apposerCachet',
    importer: 'Importer mon cachet',
    case: 'Apposer mon cachet',
    apercu: 'Aperçu du cachet',
  },
];

const MESSAGE_VISUEL_IMPORTE = 'Visuel importé et activé pour vos documents A4.';
const MESSAGE_MANUSCRIT =
  'Retour au manuscrit activé : vos documents laissent un espace libre pour signature manuelle.';

interface Proprietes {
  profil: ProfilStructure;
  enregistrer: (p: ProfilStructure, message?: string) => void;
  signaler: (message: string) => void;
}

function LigneVisuel({ v, profil, enregistrer, signaler }: Proprietes & { v: (typeof VISUELS)[number] }) {
  const entree = useRef<HTMLInputElement>(null);
  const image = profil[v.image];

  async function importer(fichier: File | undefined) {
    if (!fichier) return;
    let dataUrl: string;
    try {
      dataUrl = await lireVisuel(fichier);
    } catch {
      signaler(MESSAGE_IMAGE_ILLISIBLE);
      return;
    }
    enregistrer({ ...profil, [v.image]: dataUrl, [v.drapeau]: true }, MESSAGE_VISUEL_IMPORTE);
  }

  return (
    <div className="ligne-visuel">
      <button type="button" className="bouton" onClick={() => entree.current?.click()}>
        {v.importer}
      </button>
      <input
        ref={entree}
        type="file"
        accept={TYPES_IMAGE_ACCEPTES}
        hidden
        onChange={(e) => {
          const f = e.target.files?.[0];
          e.target.value = '';
          void importer(f);
        }}
      />
      <label className="case-visuel">
        <input
          type="checkbox"
          checked={profil[v.drapeau] === true}
          onChange={(e) => enregistrer({ ...profil, [v.drapeau]: e.target.checked })}
        />
        <span>{v.case}</span>
      </label>
      {typeof image === 'string' && image && <img className="apercu-visuel" src={image} alt={v.apercu} />}
    </div>
  );
}

export function SectionVisuels(p: Proprietes) {
  return (
    <section id="reglages-visuels" className="carte section-reglages" aria-labelledby="titre-visuels">
      <h2 id="titre-visuels" tabIndex={-1}>
        Logo, signature et cachet client sur vos documents A4 (UNI-17)
      </h2>
      {VISUELS.map((v) => (
        <LigneVisuel key={v.image} v={v} {...p} />
      ))}
      <div className="rangee-boutons">
        <button
          type="button"
          className="bouton"
          onClick={() =>
            p.enregistrer({ ...p.profil, apposerSignature: false, apposerCachet: false }, MESSAGE_MANUSCRIT)
          }
        >
          Retour au manuscrit
        </button>
      </div>
    </section>
  );
}
