// Hands a produced file to the user: inside the desktop host it is written under the Documents
// folder by the host; in a plain browser it is downloaded. Never throws: the result carries the
// message the screen shows.
import { estDansHote, invoke } from '../../host/host';
import { NOM_APPLICATION } from '../../domain/application';
import { messageErreur } from '../../domain/erreurs';

import type { ResultatSortie } from '../types';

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

export const enregistrerFichier: EnregistrerFichier = async (
  nomFichier,
  typeMedia,
  contenuBase64,
  ouvrirApres = false,
) => {
  if (estDansHote()) {
    try {
      const chemin = await invoke('enregistrer_fichier_local', {
        dossierApp: DOSSIER_APPLICATION,
        nomFichier,
        contenuBase64,
        ouvrirApres,
      });
      return { ok: true, chemin, message: `Fichier enregistré dans : ${chemin}` };
    } catch (e) {
      return { ok: false, message: `Échec d'enregistrement Windows : ${messageErreur(e)}` };
    }
  }
  try {
    const binaire = atob(contenuBase64);
    const octets = new Uint8Array(binaire.length);
    for (let i = 0; i < binaire.length; i += 1) octets[i] = binaire.charCodeAt(i);
    const adresse = URL.createObjectURL(new Blob([octets], { type: typeMedia }));
    const lien = document.createElement('a');
    lien.href = adresse;
    lien.download = nomFichier;
    lien.style.display = 'none';
    document.body.appendChild(lien);
    lien.click();
    lien.remove();
    setTimeout(() => URL.revokeObjectURL(adresse), DUREE_ADRESSE_MS);
    return { ok: true, chemin: nomFichier, message: `Fichier « ${nomFichier} » téléchargé.` };
  } catch (e) {
    return { ok: false, message: `Échec du téléchargement : ${messageErreur(e)}` };
  }
};
