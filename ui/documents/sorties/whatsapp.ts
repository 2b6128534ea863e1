// Hands a prepared message to WhatsApp through its public click-to-chat address: the host opens
// it in the system's browser; in a plain browser it opens in a new window.
import { messageErreur } from '../../domain/erreurs';
import type { ResultatSortie } from '../types';
import { environnementReel, type EnvironnementSortie } from './environnement';

/** Used when a message names no recipient; international form, digits only once cleaned. */
export const DESTINATAIRE_WHATSAPP_PAR_DEFAUT = '+242 06 000 00 00';

/** The host opens only addresses under this prefix (see the host's list of external addresses). */
export const PREFIXE_WHATSAPP = 'https://wa.me/';

const MESSAGE_OUVERT = "WhatsApp s'est ouvert avec votre message : appuyez sur Envoyer dans WhatsApp.";

const chiffres = (numero: string | undefined): string => (numero ?? '').replace(/\D/g, '');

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

export function adresseWhatsApp(texte: string, numero?: string): string {
  const destinataire = chiffres(numero) || chiffres(DESTINATAIRE_WHATSAPP_PAR_DEFAUT);
  return `${PREFIXE_WHATSAPP}${destinataire}?text=${encoderTexte(texte)}`;
}

export async function envoyerWhatsApp(
  texte: string,
  numero?: string,
  env: EnvironnementSortie = environnementReel(),
): Promise<ResultatSortie & { url: string }> {
  const url = adresseWhatsApp(texte, numero);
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
