// The invitation on display: code, exact link, the ready-made message, copy and WhatsApp
// buttons, and the QR code a phone scans. The link is built on the team server's address; while
// the sharing is stopped there is none, so the block says so and offers to start it rather than
// hand out a link no phone can open.
import { useMemo } from 'react';
import { NOM_APPLICATION } from '../../domain/application';
import { heureLocale, lienInvitation, messageInvitation, type Invitation } from '../../domain/invitation';
import { envoyerWhatsApp } from '../../documents/sorties/whatsapp';
import { imageQr } from '../../domain/codes/qr';

interface Proprietes {
  invitation: Invitation;
  /** The running server's address; null while the sharing is stopped. */
  adresseEquipe: string | null;
  activerPartage: () => void;
  /** The sharing is starting: the button waits. */
  demarrageEnCours?: boolean;
  /** The owner's default WhatsApp number, for a collaborator without one. */
  whatsappParDefaut?: string;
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

export function BlocInvitation(p: Proprietes) {
  if (p.adresseEquipe === null)
    return (
      <div className="bloc-invitation carte">
        <div className="bloc-invitation-texte">
          <p>
            <strong>Code d'invitation 15 minutes : {p.invitation.code}</strong>
          </p>
          <p className="boite-info alerte" role="status">
            Le partage Wi-Fi local est arrêté : aucun téléphone ne peut ouvrir cette invitation pour le
            moment. Activez le partage pour obtenir le lien, le QR Code et le message à envoyer.
          </p>
          <button
            type="button"
            className="bouton principal"
            disabled={p.demarrageEnCours}
            onClick={p.activerPartage}
          >
            {p.demarrageEnCours ? 'Démarrage du partage…' : 'Activer le partage et afficher le lien'}
          </button>
        </div>
      </div>
    );
  return <BlocLien {...p} adresseEquipe={p.adresseEquipe} />;
}

function BlocLien({
  invitation: enregistree,
  adresseEquipe,
  nomWifi,
  nomProprietaire,
  signaler,
  whatsappParDefaut,
}: Proprietes & { adresseEquipe: string }) {
  const lien = lienInvitation(adresseEquipe, enregistree.code);
  const invitation = { ...enregistree, lien_local: lien };
  const message = messageInvitation({
    nomProduit: NOM_APPLICATION,
    invitation,
    nomWifi,
    nomProprietaire,
    heureExpiration: heureLocale(invitation.expire_le),
  });
  const qr = useMemo(() => imageQr(lien, 200), [lien]);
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
        <p className="lien-invitation">Lien exact : {lien}</p>
        <pre className="message-invitation">{message}</pre>
        <div className="rangee-boutons">
          <button
            type="button"
            className="bouton"
            onClick={() => void copie(lien, "Lien d'invitation exact copié dans le presse-papiers.")}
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
            onClick={() =>
              void envoyerWhatsApp(message, invitation.telephone_whatsapp, whatsappParDefaut).then((r) =>
                signaler(r.message),
              )
            }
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
