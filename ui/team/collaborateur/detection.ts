// Whether this interface runs as the principal (the owner's installation) or as a collaborator
// device that loaded it from a team server. Decided once at start from the page's address, the
// server's mark on the page it serves, and the server's own answer.
import { estDansHote } from '../../host/host';
import type { Reponse } from './reseau';

export interface SignesPage {
  readonly dansHote: boolean;
  /** The page's path, e.g. /rejoindre-equipe. */
  readonly chemin: string;
  /** The page's query text, e.g. ?invite=123456. */
  readonly recherche: string;
  /** The team server marks the page it serves with a meta element. */
  readonly marqueServeur: boolean;
}

export interface Detection {
  readonly mode: 'principal' | 'collaborateur';
  /** The invitation code from the address, digits only (at most 6); "" when none. */
  readonly codeInvitation: string;
  /** The business name the server announced, for the join screen. */
  readonly nomStructure?: string;
}

export const NOM_MARQUE_SERVEUR = 'tekvor-wifi-host';

export function signesDeLaPage(): SignesPage {
  return {
    dansHote: estDansHote(),
    chemin: window.location.pathname,
    recherche: window.location.search,
    marqueServeur: document.querySelector(`meta[name="${NOM_MARQUE_SERVEUR}"]`) !== null,
  };
}

export async function detecterMode(signes: SignesPage, info: () => Promise<Reponse>): Promise<Detection> {
  const invite = (new URLSearchParams(signes.recherche).get('invite') ?? '').trim();
  const codeInvitation = invite.replace(/\D/g, '').slice(0, 6);
  const cheminRejoindre = signes.chemin.includes('/rejoindre-equipe');
  const indiceRejoindre = cheminRejoindre || invite !== '';
  const principal: Detection = { mode: 'principal', codeInvitation };
  const collaborateur: Detection = { mode: 'collaborateur', codeInvitation };
  if (signes.dansHote && !indiceRejoindre) return principal;
  if (!indiceRejoindre && !signes.marqueServeur) return principal;
  const r = await info();
  if (r.statut !== null && (r.statut < 200 || r.statut >= 300))
    return indiceRejoindre ? collaborateur : principal;
  if (r.statut !== null && !r.json) return principal;
  if (r.corps?.mode_principal === true) {
    const nom = r.corps.structure_nom;
    return typeof nom === 'string' ? { ...collaborateur, nomStructure: nom } : collaborateur;
  }
  return indiceRejoindre ? collaborateur : principal;
}
