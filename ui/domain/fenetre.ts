// Form factor and layout from the window's size and pointer, and the keyboard-open state.

export type Disposition = 'telephone' | 'tablette' | 'bureau';

export const LARGEUR_TELEPHONE_MAX = 639;
export const LARGEUR_BUREAU_MIN = 1024;

export interface MesuresFenetre {
  /** Window width, else document width; undefined when neither is known. */
  largeur?: number;
  hauteur: number;
  pointeurGrossier: boolean;
}

export function estModeTelephone({ largeur, hauteur, pointeurGrossier }: MesuresFenetre): boolean {
  const l = largeur ?? 1024;
  if (l <= LARGEUR_TELEPHONE_MAX) return true;
  // A phone held sideways.
  return pointeurGrossier && hauteur <= 500 && l <= 920;
}

export function dispositionPour(largeur: number): Disposition {
  if (largeur <= LARGEUR_TELEPHONE_MAX) return 'telephone';
  if (largeur < LARGEUR_BUREAU_MIN) return 'tablette';
  return 'bureau';
}

/** Elements that bring up the on-screen keyboard when focused. */
export function ouvreClavier(element: Element | null): boolean {
  if (!element) return false;
  const tag = element.tagName;
  if (tag === 'TEXTAREA' || tag === 'SELECT') return true;
  if (tag !== 'INPUT') return false;
  const type = (element as HTMLInputElement).type;
  return ![
    'checkbox',
    'radio',
    'range',
    'file',
    'button',
    'submit',
    'reset',
    'color',
    'image',
    'hidden',
  ].includes(type);
}

/** On phone widths: the visible viewport shrank below 78 % of the window, or a text input has focus. */
export function clavierOuvert(
  largeur: number,
  hauteurFenetre: number,
  hauteurVisible: number,
  focus: Element | null,
): boolean {
  if (largeur > LARGEUR_TELEPHONE_MAX) return false;
  return hauteurVisible < hauteurFenetre * 0.78 || ouvreClavier(focus);
}
