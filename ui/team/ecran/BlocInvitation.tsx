// The invitation on display: code, exact link, the ready-made message, copy and WhatsApp
// buttons, and the QR code a phone scans.
import { useMemo } from 'react';
import { NOM_APPLICATION } from '../../domain/application';
import { heureLocale, messageInvitation, type Invitation } from '../../domain/invitation';
import { envoyerWhatsApp } from '../../documents/sorties/whatsapp';
import { imageQr } from '../qr';

interface Proprietes {
  invitation: Invitation;
  nomWifi: string;
  nomProprietaire: string;
  signaler: (message: string) => void;
}

/** Copies to the clipboard; false when the platform refuses or has none. */
async function copier(texte: string): Promise<boolean> {
  try {
    if (!navigator.clipboard) return false;
    await navigator.clipboard.writeText(texte);
    return true;
  } catch {
    return false;
  }
}

export function BlocInvitation({ invitation, nomWifi, nomProprietaire, signaler }: Proprietes) {
  const message = messageInvitation({
    nomProduit: NOM_APPLICATION,
    invitation,
    nomWifi,
    nomProprietaire,
    heureExpiration: heureLocale(invitation.expire_le),
  });
  const qr = useMemo(() => imageQr(invitation.lien_local, 200), [invitation.lien_local]);
  const copie = async (texte: string, reussi: string) =>
    signaler(
      (await copier(texte)) ? reussi : 'Copie impossible ici : sélectionnez le texte et copiez-le à la main.',
    );
  return (
    <div className="bloc-invitation carte">
      <div className="bloc-invitation-texte">
        <p>
          <strong>Code d'invitation 15 minutes : {invitation.code}</strong>
        </p>
        <p className="lien-invitation">Lien exact : {invitation.lien_local}</p>
        <pre className="message-invitation">{message}</pre>
        <div className="rangee-boutons">
          <button
            type="button"
            className="bouton"
            onClick={() =>
              void copie(invitation.lien_local, "Lien d'invitation exact copié dans le presse-papiers.")
            }
          >
            Copier le lien
          </button>
          <button
            type="button"
            className="bouton"
            onClick={() => void copie(message, "Message d'invitation copié dans le presse-papiers.")}
          >
            Copier l'invitation
          </button>
          <button
            type="button"
            className="bouton principal"
            onClick={() => void envoyerWhatsApp(message, invitation.telephone_whatsapp)}
          >
            Envoyer sur WhatsApp
          </button>
        </div>
      </div>
      <figure className="qr-invitation">
        <img src={qr} width={176} height={176} alt={`QR Code invitation ${invitation.code}`} />
        <figcaption>Scanner pour rejoindre</figcaption>
      </figure>
    </div>
  );
}
