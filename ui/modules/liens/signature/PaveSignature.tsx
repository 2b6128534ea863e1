// The signature pad: a finger, a pen or a mouse draws through pointer events (the page does not
// scroll or zoom under it), "Effacer" starts again, "Enregistrer" hands the picture on.
import { useEffect, useRef, useState, type PointerEvent } from 'react';
import { MESSAGE_SIGNATURE_VIDE, verifierSignature, type Point } from '../../../domain/liens/signature';
import { EPAISSEUR_TRAIT, signaturePng, tracer } from './dessinSignature';

interface ProprietesPave {
  /** Called with the checked PNG; answers a message when the save was refused. */
  readonly onEnregistrer: (png: string) => Promise<string | null>;
  readonly onAnnuler: () => void;
  /** Strokes to picture; the browser's canvas unless a test gives another. */
  readonly rendre?: (traits: readonly (readonly Point[])[]) => string | null;
}

export function PaveSignature({ onEnregistrer, onAnnuler, rendre = signaturePng }: ProprietesPave) {
  const toile = useRef<HTMLCanvasElement>(null);
  const traits = useRef<Point[][]>([]);
  const actif = useRef<number | null>(null);
  const [vide, setVide] = useState(true);
  const [message, setMessage] = useState<string | null>(null);
  const [envoi, setEnvoi] = useState(false);

  // The drawing buffer follows the pad's size on screen and the screen's density.
  function redessiner() {
    const t = toile.current;
    const ctx = t?.getContext('2d');
    if (!t || !ctx) return;
    const densite = window.devicePixelRatio || 1;
    const { width, height } = t.getBoundingClientRect();
    t.width = Math.round(width * densite);
    t.height = Math.round(height * densite);
    ctx.setTransform(densite, 0, 0, densite, 0, 0);
    tracer(ctx, traits.current, EPAISSEUR_TRAIT);
  }
  useEffect(() => {
    redessiner();
    window.addEventListener('resize', redessiner);
    return () => window.removeEventListener('resize', redessiner);
  }, []);

  function point(e: PointerEvent<HTMLCanvasElement>): Point {
    const r = e.currentTarget.getBoundingClientRect();
    return { x: e.clientX - r.left, y: e.clientY - r.top };
  }

  function commencer(e: PointerEvent<HTMLCanvasElement>) {
    if (actif.current !== null || (e.pointerType === 'mouse' && e.button !== 0)) return;
    e.preventDefault();
    actif.current = e.pointerId;
    e.currentTarget.setPointerCapture?.(e.pointerId);
    traits.current.push([point(e)]);
    setVide(false);
    setMessage(null);
    redessiner();
  }
  function continuer(e: PointerEvent<HTMLCanvasElement>) {
    if (actif.current !== e.pointerId) return;
    traits.current[traits.current.length - 1].push(point(e));
    redessiner();
  }
  function finir(e: PointerEvent<HTMLCanvasElement>) {
    if (actif.current === e.pointerId) actif.current = null;
  }

  function effacer() {
    traits.current = [];
    actif.current = null;
    setVide(true);
    setMessage(null);
    redessiner();
  }

  async function enregistrer() {
    const png = rendre(traits.current);
    if (png === null) return setMessage(MESSAGE_SIGNATURE_VIDE);
    const v = verifierSignature(png);
    if (!v.ok) return setMessage(v.message);
    setEnvoi(true);
    const refus = await onEnregistrer(png);
    setEnvoi(false);
    if (refus) setMessage(refus);
  }

  return (
    <div className="pave-signature">
      <canvas
        ref={toile}
        className="pave-signature-toile"
        role="img"
        aria-label={vide ? 'Cadre de signature, vide' : 'Cadre de signature, signé'}
        data-traits={traits.current.length}
        onPointerDown={commencer}
        onPointerMove={continuer}
        onPointerUp={finir}
        onPointerCancel={finir}
      />
      <p className="texte-doux">Signez dans le cadre avec le doigt, un stylet ou la souris.</p>
      {message && (
        <p className="message-lie" role="alert">
          {message}
        </p>
      )}
      <div className="boutons-dialogue">
        <button type="button" className="bouton" onClick={onAnnuler}>
          Annuler
        </button>
        <button type="button" className="bouton" onClick={effacer} disabled={vide}>
          Effacer
        </button>
        <button
          type="button"
          className="bouton principal"
          onClick={() => void enregistrer()}
          disabled={envoi}
        >
          Enregistrer
        </button>
      </div>
    </div>
  );
}
