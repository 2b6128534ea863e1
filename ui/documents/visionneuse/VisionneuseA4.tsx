// The A4 viewer: a full-window dialog showing a list document or a record sheet as true-size A4
// sheets, with the orientation switch, the zoom, paging, and the print, save, share and external
// actions. The sheets are drawn here from the same description the PDF is made from.
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { Dialogue } from '../../commun/Dialogue';
import { libelleCourtOrientation, ORIENTATIONS } from '../geometrie';
import type { DescriptionDocument, Orientation, ResultatSortie } from '../types';
import { FeuilleA4, type TypeVisionneuse } from './FeuilleA4';
import { borneFeuille, paginer } from './pagination';
import {
  cadreZoom,
  calculerZoom,
  indicateurZoom,
  TAILLE_FEUILLE,
  zoomArriere,
  zoomAvant,
  type ModeZoom,
} from './zoom';
import './visionneuse.css';

export type PartagerFichier = (
  nomFichier: string,
  typeMedia: string,
  contenuBase64: string,
  titre: string,
) => Promise<ResultatSortie>;

export interface ProprietesVisionneuse {
  readonly description: DescriptionDocument;
  readonly type: TypeVisionneuse;
  /** The module screen's current message, shown when the viewer has no status of its own. */
  readonly message?: string | null;
  /** Module id + "-" + orientation + ".pdf". */
  readonly nomFichierPartage: string;
  readonly rendrePdf: (d: DescriptionDocument) => Promise<string>;
  readonly partagerFichier: PartagerFichier;
  readonly onOrientation: (o: Orientation) => void;
  readonly onImprimer: () => Promise<void>;
  readonly onEnregistrerPdf: () => Promise<void>;
  readonly onExterne: () => Promise<void>;
  /** Present when the document covers exactly one record: shares its summary instead of the PDF. */
  readonly onPartagerFiche?: () => Promise<void>;
  readonly onFermer: () => void;
}

/** The two fitting modes: mode, button title, button text. */
const AJUSTEMENTS: readonly (readonly [ModeZoom, string, string])[] = [
  ['width', 'Ajuster à la largeur', 'Largeur'],
  ['page', 'Ajuster à la page entière', 'Page'],
];

export function VisionneuseA4(p: ProprietesVisionneuse) {
  const d = p.description;
  const feuilles = useMemo(() => paginer(d), [d]);
  const [index, setIndex] = useState(0);
  const [mode, setMode] = useState<ModeZoom>('width');
  const [zoom, setZoom] = useState(1);
  const [pleinEcran, setPleinEcran] = useState(false);
  // On a phone the orientation and zoom controls stay folded until asked for (paging stays), so
  // the sheet keeps the height.
  const [outilsOuverts, setOutilsOuverts] = useState(false);
  const [statut, setStatut] = useState<string | null>(null);
  const [hauteurFeuille, setHauteurFeuille] = useState(TAILLE_FEUILLE[d.orientation].hauteur);
  const boite = useRef<HTMLDivElement>(null);
  const scene = useRef<HTMLDivElement>(null);
  const feuille = useRef<HTMLDivElement>(null);
  const courante = feuilles[borneFeuille(index, feuilles.length)];
  const court = libelleCourtOrientation(d.orientation);

  // A new orientation or title starts again from the first sheet, fitted to the width.
  useEffect(() => {
    setIndex(0);
    setMode('width');
  }, [d.orientation, d.titre]);
  useEffect(() => setIndex((i) => borneFeuille(i, feuilles.length)), [feuilles.length]);

  const { onFermer } = p;

  const mesurer = useCallback(() => {
    const s = scene.current;
    const f = feuille.current;
    if (!s || !f) return;
    const taille = TAILLE_FEUILLE[d.orientation];
    const style = getComputedStyle(s);
    const largeurScene = s.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const hauteurScene = s.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
    const hauteur = Math.max(f.offsetHeight, taille.hauteur);
    setHauteurFeuille(hauteur);
    setZoom((z) =>
      calculerZoom({
        mode,
        zoom: z,
        largeurScene: largeurScene || 0,
        hauteurScene: hauteurScene || 0,
        largeurFeuille: taille.largeur,
        hauteurFeuille: hauteur,
        orientation: d.orientation,
      }),
    );
  }, [mode, d.orientation]);

  /** A zoom step by hand leaves the fitting modes. */
  function zoomer(pas: (zoom: number) => number) {
    setMode('manual');
    setZoom(pas);
  }

  // Refit at the next frame after any change of mode, zoom, sheet, full screen or content, and
  // whenever the stage or the window is resized.
  useLayoutEffect(() => {
    const image = requestAnimationFrame(mesurer);
    return () => cancelAnimationFrame(image);
  }, [mesurer, zoom, index, pleinEcran, d]);
  useEffect(() => {
    let image = 0;
    const planifier = () => {
      cancelAnimationFrame(image);
      image = requestAnimationFrame(mesurer);
    };
    const observateur = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(planifier);
    if (scene.current) observateur?.observe(scene.current);
    window.addEventListener('resize', planifier);
    return () => {
      cancelAnimationFrame(image);
      observateur?.disconnect();
      window.removeEventListener('resize', planifier);
    };
  }, [mesurer]);

  async function avecStatut(texte: string, action: () => Promise<void>) {
    setStatut(texte);
    try {
      await action();
    } finally {
      setStatut(null);
    }
  }

  async function partager() {
    if (p.onPartagerFiche) {
      await p.onPartagerFiche();
      return;
    }
    setStatut('Préparation du partage PDF…');
    try {
      const pdf = await p.rendrePdf(d);
      const r = await p.partagerFichier(p.nomFichierPartage, 'application/pdf', pdf, d.titre);
      setStatut(r.message);
    } catch {
      setStatut('Partage PDF impossible.');
    }
  }

  // Full screen is the reading mode: the zoom and action bars fold away and the sheet takes the
  // whole window, whether or not the window itself may go full screen.
  function basculerPleinEcran() {
    const suivant = !pleinEcran;
    setPleinEcran(suivant);
    try {
      if (suivant) void boite.current?.requestFullscreen?.()?.catch(() => undefined);
      else if (document.fullscreenElement) void document.exitFullscreen?.()?.catch(() => undefined);
    } catch {
      /* refused: the bars still fold away */
    }
  }

  // The window left full screen by itself (its own Escape): the bars come back.
  useEffect(() => {
    let etaitPleinEcran = false;
    const surChangement = () => {
      if (document.fullscreenElement) etaitPleinEcran = true;
      else if (etaitPleinEcran) {
        etaitPleinEcran = false;
        setPleinEcran(false);
      }
    };
    document.addEventListener('fullscreenchange', surChangement);
    return () => {
      document.removeEventListener('fullscreenchange', surChangement);
      if (document.fullscreenElement) void document.exitFullscreen?.()?.catch(() => undefined);
    };
  }, []);

  const cadre = cadreZoom(TAILLE_FEUILLE[d.orientation].largeur, hauteurFeuille, zoom);
  const ligneStatut = statut ?? p.message ?? null;
  const derniere = courante.total - 1;
  const choisirMode = (m: ModeZoom) => setMode(m);

  return (
    // Escape closes the viewer, full screen or not, and goes no further: the screen behind must
    // not see it.
    <Dialogue
      ref={boite}
      nom={`Visualiseur PDF A4 : ${d.titre}`}
      fermer={onFermer}
      classeFond="fond-visionneuse"
      className={`visionneuse-a4${pleinEcran ? ' plein-ecran' : ''}${outilsOuverts ? ' outils-ouverts' : ''}`}
    >
      <div className="visionneuse-barre visionneuse-haut">
        <button type="button" className="bouton" aria-label="Retour à l'écran précédent" onClick={onFermer}>
          Retour
        </button>
        <strong className="visionneuse-titre" title={d.titre}>
          {d.titre}
        </strong>
        {pleinEcran ? (
          <button type="button" className="bouton" onClick={basculerPleinEcran}>
            Réduire
          </button>
        ) : (
          <button
            type="button"
            className="bouton visionneuse-outils"
            aria-expanded={outilsOuverts}
            aria-controls="visionneuse-zoom"
            onClick={() => setOutilsOuverts((o) => !o)}
          >
            Affichage
          </button>
        )}
        <button
          type="button"
          className="bouton"
          aria-label="Fermer le visualiseur documentaire"
          onClick={onFermer}
        >
          Fermer
        </button>
      </div>
      <div id="visionneuse-zoom" className="visionneuse-barre visionneuse-zoom">
        <div role="radiogroup" aria-label="Orientation A4" className="visionneuse-groupe">
          {ORIENTATIONS.map((o) => (
            <button
              key={o}
              type="button"
              role="radio"
              aria-checked={d.orientation === o}
              className={`bouton${d.orientation === o ? ' actif' : ''}`}
              onClick={() => d.orientation !== o && p.onOrientation(o)}
            >
              {libelleCourtOrientation(o)}
            </button>
          ))}
        </div>
        <div className="visionneuse-groupe">
          <button
            type="button"
            className="bouton"
            aria-label="Zoom arrière"
            onClick={() => zoomer(zoomArriere)}
          >
            −
          </button>
          <span className="visionneuse-indicateur" aria-live="polite">
            {indicateurZoom(zoom)}
          </span>
          <button type="button" className="bouton" aria-label="Zoom avant" onClick={() => zoomer(zoomAvant)}>
            +
          </button>
          {AJUSTEMENTS.map(([m, titre, libelle]) => (
            <button
              key={m}
              type="button"
              className={`bouton ajustement${mode === m ? ' actif' : ''}`}
              title={titre}
              onClick={() => choisirMode(m)}
            >
              {libelle}
            </button>
          ))}
          <button type="button" className="bouton" onClick={basculerPleinEcran}>
            Plein écran
          </button>
        </div>
        <div className="visionneuse-groupe visionneuse-pages">
          <button
            type="button"
            className="bouton"
            disabled={courante.index === 0}
            onClick={() => setIndex((i) => Math.max(0, i - 1))}
          >
            Préc.
          </button>
          <span className="visionneuse-page">
            Page {courante.index + 1} / {courante.total}
          </span>
          <button
            type="button"
            className="bouton"
            disabled={courante.index >= derniere}
            onClick={() => setIndex((i) => Math.min(derniere, i + 1))}
          >
            Suiv.
          </button>
        </div>
      </div>
      <div ref={scene} className="visionneuse-scene" data-testid="scene-a4">
        <div className="visionneuse-cadre" style={{ width: cadre.largeur, height: cadre.hauteur }}>
          <div ref={feuille} className="visionneuse-echelle" style={{ transform: `scale(${zoom})` }}>
            <FeuilleA4 description={d} feuille={courante} type={p.type} />
          </div>
        </div>
      </div>
      <div className="visionneuse-barre visionneuse-bas">
        {ligneStatut && (
          <span className="visionneuse-statut" role="status" title={ligneStatut}>
            {ligneStatut}
          </span>
        )}
        <div className="visionneuse-actions">
          <button
            type="button"
            className="bouton"
            onClick={() => void avecStatut(`Ouverture de la boîte d'impression A4 ${court}…`, p.onImprimer)}
          >
            Imprimer
          </button>
          <button
            type="button"
            className="bouton principal"
            onClick={() => void avecStatut(`Enregistrement du PDF A4 ${court}…`, p.onEnregistrerPdf)}
          >
            Enregistrer PDF
          </button>
          <button type="button" className="bouton" onClick={() => void partager()}>
            Partager
          </button>
          <button
            type="button"
            className="bouton"
            title="Ouvrir dans une application PDF externe (facultatif)"
            onClick={() => void p.onExterne()}
          >
            Externe
          </button>
        </div>
      </div>
    </Dialogue>
  );
}
