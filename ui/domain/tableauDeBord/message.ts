// The WhatsApp message telling a client that the device left at the workshop is ready.
import { lireNombre, type Enregistrement } from '../definition';
import { formaterMontant } from '../monnaie';

function texte(v: unknown): string {
  return v === undefined || v === null ? '' : String(v).trim();
}

export function messageAppareilPret(ticket: Enregistrement, nomOrganisme: string, devise: string): string {
  const nom = texte(ticket.nom_client);
  const appareil = texte(ticket.materiel_modele);
  const reste = lireNombre(ticket.reste_a_payer);
  const lignes = [
    nom ? `Bonjour ${nom},` : 'Bonjour,',
    `votre appareil est prêt${appareil ? ` (${appareil})` : ''} : vous pouvez venir le récupérer à l'atelier.`,
    `Ticket n° ${texte(ticket.numero_ticket)}.`,
    reste > 0
      ? `Reste à régler au retrait : ${formaterMontant(reste, devise)}.`
      : 'Tout est réglé : rien à payer au retrait.',
    texte(nomOrganisme) ? `Merci de votre confiance. ${texte(nomOrganisme)}` : 'Merci de votre confiance.',
  ];
  return lignes.join('\n');
}
