// Hands a prepared message to WhatsApp through its public click-to-chat address: the host opens
// it in the system's browser; in a plain browser it opens in a new window.
import { messageErreur } from '../../domain/erreurs';
import type { ResultatSortie } from '../types';
import { environnementReel, type EnvironnementSortie } from './environnement';

/** The host opens only addresses under this prefix (see the host's list of external addresses). */
export const PREFIXE_WHATSAPP = 'https://wa.me/';

const MESSAGE_OUVERT = "WhatsApp s'est ouvert avec votre message : appuyez sur Envoyer dans WhatsApp.";

/** Fewer digits than this are a dialling code left alone in a prefilled input, not a number. */
const CHIFFRES_MIN = 6;

/**
 * The recipient as WhatsApp reads it: the number's digits, or none when the number is empty or is
 * only a dialling code. With none, WhatsApp opens with the message and lets the user pick the
 * contact: a message never goes to a number nobody chose.
 */
export function destinataireWhatsApp(...numeros: (string | undefined)[]): string {
  for (const numero of numeros) {
    const chiffres = (numero ?? '').replace(/\D/g, '');
    if (chiffres.length >= CHIFFRES_MIN) return chiffres;
  }
  return '';
}

/**
 * URL-encoding of the UTF-8 text, with the few marks that encodeURIComponent leaves as they are
 * encoded too, so that no character of the address means anything to a command line.
 */
function encoderTexte(texte: string): string {
  return encodeURIComponent(texte).replace(
    /[!'()*]/g,
    (c) => `%${c.charCodeAt(0).toString(16).toUpperCase()}`,
  );
}

/** The click-to-chat address to `numero`, else to the owner's default number, else to no one. */
export function adresseWhatsApp(texte: string, numero?: string, parDefaut?: string): string {
  const destinataire = destinataireWhatsApp(numero, parDefaut);
  return `${PREFIXE_WHATSAPP}${destinataire}?text=${encoderTexte(texte)}`;
}

export async function envoyerWhatsApp(
  texte: string,
  numero?: string,
  parDefaut?: string,
  env: EnvironnementSortie = environnementReel(),
): Promise<ResultatSortie & { url: string }> {
  const url = adresseWhatsApp(texte, numero, parDefaut);
  if (env.hote) {
    try {
      await env.hote.invoke('ouvrir_url_externe', { url });
      return { ok: true, url, message: MESSAGE_OUVERT };
    } catch {
      // the window below is the next way to reach WhatsApp
    }
  }
  try {
    if (!env.fenetre) throw new Error('aucune fenêtre');
    env.fenetre.open(url, '_blank', 'noopener,noreferrer');
    return { ok: true, url, message: MESSAGE_OUVERT };
  } catch (e) {
    return { ok: false, url, message: `Impossible d'ouvrir WhatsApp : ${messageErreur(e)}` };
  }
}
