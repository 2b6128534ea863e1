// The product maker's identity printed on certificates and diplomas. Fixed product data: it
// never comes from the workshop's own company profile.
import cachetSvg from './images/cachet.svg?raw';
import logoSvg from './images/logo.svg?raw';
import signatureSvg from './images/signature.svg?raw';

export interface IdentiteEmetteur {
  readonly nom: string;
  readonly slogan: string;
  /** The support WhatsApp number, as printed. */
  readonly contactSupport: string;
  readonly ville: string;
  readonly titreSignataire: string;
  readonly nomSignataire: string;
  /** SVG texts: drawn as vectors in the PDF and as images on screen. */
  readonly logoSvg: string;
  readonly signatureSvg: string;
  readonly cachetSvg: string;
}

export const EMETTEUR: IdentiteEmetteur = {
  nom: 'TEKVOR',
  slogan: 'Logiciels métier fiables, même sans Internet',
  contactSupport: '+242 06 480 27 15',
  ville: 'Brazzaville',
  titreSignataire: 'Directeur de la Formation',
  nomSignataire: 'Serge-Olivier MAKAYA',
  logoSvg,
  signatureSvg,
  cachetSvg,
};

/** An SVG text as an address an <img> can show. */
export function adresseSvg(svg: string): string {
  return `data:image/svg+xml;charset=utf-8,${encodeURIComponent(svg)}`;
}
