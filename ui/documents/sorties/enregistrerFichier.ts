// Hands a produced file to the user: inside the desktop host it is written under the Documents
// folder by the host; in a plain browser it is downloaded. Never throws: the result carries the
// message the screen shows.
import { NOM_APPLICATION } from '../../domain/application';
import { messageErreur } from '../../domain/erreurs';

import type { ResultatSortie } from '../types';
import { environnementReel, prefixeEchecEnregistrement, type EnvironnementSortie } from './environnement';

export type ResultatSauvegarde = ResultatSortie;

export type EnregistrerFichier = (
  nomFichier: string,
  typeMedia: string,
  contenuBase64: string,
  ouvrirApres?: boolean,
) => Promise<ResultatSauvegarde>;

/** The folder the host saves into: the product name without accents or other punctuation. */
export const DOSSIER_APPLICATION = NOM_APPLICATION;
/** How long the temporary download address stays valid after the click. */
const DUREE_ADRESSE_MS = 1500;

export async function enregistrerFichier(
  nomFichier: string,
  typeMedia: string,
  contenuBase64: string,
  ouvrirApres = false,
  env: EnvironnementSortie = environnementReel(),
): Promise<ResultatSauvegarde> {
  if (env.hote) {
    // A failure inside the host is final: a browser download from the host's window would land
    // nowhere the user can find it.
    try {
      const chemin = await env.hote.invoke('enregistrer_fichier_local', {
        dossierApp: DOSSIER_APPLICATION,
        nomFichier,
        contenuBase64,
        ouvrirApres,
      });
      return { ok: true, chemin, message: `Fichier enregistré dans : ${chemin}` };
    } catch (e) {
      return { ok: false, message: prefixeEchecEnregistrement(env.systeme) + messageErreur(e) };
    }
  }
  try {
    const fenetre = env.fenetre;
    if (!fenetre) throw new Error('aucune fenêtre');
    const binaire = fenetre.atob(contenuBase64);
    const octets = new Uint8Array(binaire.length);
    for (let i = 0; i < binaire.length; i += 1) octets[i] = binaire.charCodeAt(i);
    const adresse = fenetre.URL.createObjectURL(new fenetre.Blob([octets], { type: typeMedia }));
    const lien = fenetre.document.createElement('a');
    lien.href = adresse;
    lien.download = nomFichier;
    lien.style.display = 'none';
    fenetre.document.body.appendChild(lien);
    lien.click();
    lien.remove();
    env.minuterie(() => fenetre.URL.revokeObjectURL(adresse), DUREE_ADRESSE_MS);
    return { ok: true, chemin: nomFichier, message: `Fichier « ${nomFichier} » téléchargé.` };
  } catch (e) {
    return { ok: false, message: `Échec du téléchargement : ${messageErreur(e)}` };
  }
}
