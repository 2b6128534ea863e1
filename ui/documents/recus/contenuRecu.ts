// What a receipt says, for a ticket or for a cash operation, as receipt-width blocks: the business,
// what was done or paid, the amounts, who served and when, a closing line, and a QR code of the
// ticket number for the counter's scanner.
import { appliquerCalculs, type DefinitionModule, type Enregistrement } from '../../domain/definition';
import { dateDuJour } from '../../domain/dates';
import { piecesPosees } from '../../domain/liens/pieces';
import { formaterMontant } from '../../domain/monnaie';
import type { ProfilStructure } from '../../domain/profilStructure';
import { lireNombre } from '../../domain/definition';
import type { BlocBande, ContenuBande, LigneValeur } from '../bande/types';
import { imageAffichee } from '../visuels';

export const LIGNE_FIN_RECU = 'Merci de votre confiance !';
/** The logo's largest height on a receipt, in millimetres. */
const HAUTEUR_LOGO_MM = 16;

export interface ContexteRecu {
  readonly structure: ProfilStructure;
  readonly devise: string;
  /** The signed-in account's name. */
  readonly servePar: string;
  readonly maintenant: Date;
  /** The logo already made black and white for the printer, when the profile shows one. */
  readonly logo?: string;
}

const texte = (v: unknown): string => (v === undefined || v === null ? '' : String(v).trim());

export function horodatage(d: Date): string {
  const hh = String(d.getHours()).padStart(2, '0');
  const mm = String(d.getMinutes()).padStart(2, '0');
  return `${dateDuJour(d)} à ${hh}:${mm}`;
}

/** Lines whose value is empty are left out: a receipt has no room for dashes. */
const remplies = (lignes: readonly LigneValeur[]) => lignes.filter((l) => l.valeur !== '');

function entete(ctx: ContexteRecu): BlocBande[] {
  const blocs: BlocBande[] = [];
  if (ctx.logo && imageAffichee(ctx.structure, 'logo'))
    blocs.push({ type: 'image', donnees: ctx.logo, hauteurMaxMm: HAUTEUR_LOGO_MM });
  blocs.push({
    type: 'titre',
    texte: texte(ctx.structure.nomOrganisme),
    sousTitres: (ctx.structure.niveaux ?? []).map(texte).filter((t) => t !== ''),
  });
  return blocs;
}

function pied(ctx: ContexteRecu, mode: string, codeQr: string): BlocBande[] {
  return [
    {
      type: 'lignes',
      lignes: remplies([
        { libelle: 'Mode de paiement', valeur: mode },
        { libelle: 'Date et heure', valeur: horodatage(ctx.maintenant) },
        { libelle: 'Servi par', valeur: ctx.servePar },
      ]),
    },
    { type: 'separateur' },
    ...(codeQr !== '' ? [{ type: 'qr', texte: codeQr } as const] : []),
    { type: 'texte', texte: LIGNE_FIN_RECU, centre: true, gras: true },
  ];
}

/** The receipt of a ticket: the work done, the parts fitted, the amounts and the balance. */
export function contenuRecuTicket(
  defTickets: DefinitionModule,
  ticket: Enregistrement,
  ctx: ContexteRecu,
): ContenuBande {
  const t = appliquerCalculs(defTickets, ticket);
  const numero = texte(t.numero_ticket);
  const pieces = piecesPosees(t).map((p): LigneValeur => ({
    libelle: `${p.designation || p.code_article}`,
    valeur: `× ${p.quantite}`,
  }));
  return {
    titre: `Reçu ${numero}`,
    blocs: [
      ...entete(ctx),
      { type: 'separateur' },
      { type: 'texte', texte: `REÇU — Ticket N° ${numero}`, centre: true, gras: true },
      {
        type: 'lignes',
        lignes: remplies([
          { libelle: 'Client', valeur: texte(t.nom_client) },
          { libelle: 'Prestation', valeur: texte(t.type_intervention) },
          { libelle: 'Équipement', valeur: texte(t.materiel_modele) },
          { libelle: 'Dépôt', valeur: texte(t.date_depot) },
        ]),
      },
      ...(pieces.length > 0
        ? [
            { type: 'texte', texte: 'Pièces posées', gras: true } as const,
            { type: 'lignes', lignes: pieces } as const,
          ]
        : []),
      {
        type: 'totaux',
        lignes: [
          { libelle: 'Montant', valeur: formaterMontant(t.montant_total, ctx.devise) },
          { libelle: 'Reçu', valeur: formaterMontant(t.montant_verse, ctx.devise) },
          { libelle: 'Solde', valeur: formaterMontant(t.reste_a_payer, ctx.devise) },
        ],
      },
      ...pied(ctx, texte(t.mode_paiement), numero),
    ],
  };
}

/**
 * The receipt of a cash operation. Its QR code holds the number of the ticket it was received on
 * (`numeroTicket`, read by the caller) or, for an operation of its own, its own number.
 */
export function contenuRecuCaisse(
  operation: Enregistrement,
  numeroTicket: string,
  ctx: ContexteRecu,
): ContenuBande {
  const numero = texte(operation.numero_piece);
  const entree = lireNombre(operation.montant_entree);
  const sortie = lireNombre(operation.montant_sortie);
  const montants: LigneValeur[] =
    sortie !== 0 && entree === 0
      ? [{ libelle: 'Sortie', valeur: formaterMontant(sortie, ctx.devise) }]
      : entree !== 0 && sortie === 0
        ? [{ libelle: 'Montant', valeur: formaterMontant(entree, ctx.devise) }]
        : [
            { libelle: 'Entrée', valeur: formaterMontant(entree, ctx.devise) },
            { libelle: 'Sortie', valeur: formaterMontant(sortie, ctx.devise) },
          ];
  return {
    titre: `Reçu ${numero}`,
    blocs: [
      ...entete(ctx),
      { type: 'separateur' },
      { type: 'texte', texte: `REÇU — Pièce N° ${numero}`, centre: true, gras: true },
      {
        type: 'lignes',
        lignes: remplies([
          { libelle: 'Opération', valeur: texte(operation.type_operation) },
          { libelle: 'Motif', valeur: texte(operation.libelle_operation) },
          { libelle: 'Ticket', valeur: numeroTicket },
          { libelle: "Date de l'opération", valeur: texte(operation.date_operation) },
        ]),
      },
      { type: 'totaux', lignes: montants },
      ...pied(ctx, texte(operation.mode_paiement), numeroTicket || numero),
    ],
  };
}
