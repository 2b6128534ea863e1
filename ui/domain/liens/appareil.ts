// A device followed through its tickets: the serial number that names it, the other tickets of
// the same device, and the guarantee returns that point back to a first ticket.
import type { DefinitionChamp, DefinitionModule, Enregistrement } from '../definition';
import { validerDate } from '../dates';

/** The ticket key holding the device's serial number, as typed (trimmed). */
export const CLE_NUMERO_SERIE = 'numero_serie';
/** The ticket key of a guarantee return: the id of the ticket it returns under. */
export const CLE_TICKET_ORIGINE = 'ticket_origine';

/** The tickets' table, the one module whose records name a device. */
export const TABLE_TICKETS = 'interventions_it';

/**
 * The serial number input of the ticket form and record view. It is no column of the module (its
 * list, CSV and documents stay as they are): it is added to the form and the record view only.
 */
export const CHAMP_NUMERO_SERIE: DefinitionChamp = {
  cle: CLE_NUMERO_SERIE,
  libelle: 'N° de série',
  type: 'texte',
  court: true,
};

/**
 * The label of the tickets' notes in the form and the record view. The module's own label begins
 * with "N° série" (its short form), which beside the serial's own input read as a second serial
 * number field; the list, CSV and documents keep the module's label.
 */
export const LIBELLE_NOTES_TICKET = 'Panne constatée & observations';

/**
 * The fields a form and a record view show: the tickets' gain the serial after the device, and
 * their notes a label that no longer names the serial.
 */
export function definitionAvecSerie(def: DefinitionModule): DefinitionModule {
  if (def.table !== TABLE_TICKETS || def.champs.some((c) => c.cle === CLE_NUMERO_SERIE)) return def;
  const position = def.champs.findIndex((c) => c.cle === 'materiel_modele') + 1;
  const champs = def.champs.map((c) =>
    c.cle === 'observations' ? { ...c, libelle: LIBELLE_NOTES_TICKET } : c,
  );
  champs.splice(position > 0 ? position : champs.length, 0, CHAMP_NUMERO_SERIE);
  return { ...def, champs };
}

/** A ticket about to be saved, with its serial number kept in its matching form. */
export function avecSerieNormalisee<T extends Readonly<Record<string, unknown>>>(record: T): T {
  if (!(CLE_NUMERO_SERIE in record)) return record;
  return { ...record, [CLE_NUMERO_SERIE]: normaliserSerie(record[CLE_NUMERO_SERIE]) };
}

/**
 * The serial number as it is kept and matched: trimmed, inner runs of spaces made one, upper-cased,
 * since the same label read twice ("5cd 1234x", "5CD  1234X ") names one device. Empty when none.
 */
export function normaliserSerie(valeur: unknown): string {
  if (typeof valeur !== 'string' && typeof valeur !== 'number') return '';
  return String(valeur).trim().replace(/\s+/g, ' ').toUpperCase();
}

/** The sortable form AAAA-MM-JJ of a ticket's date, or "" when it has none that is valid. */
function cleDate(valeur: unknown): string {
  if (typeof valeur !== 'string') return '';
  const d = validerDate(valeur);
  return d.valide && d.iso ? d.iso : '';
}

const texte = (v: unknown) => (typeof v === 'string' ? v : '');

/** Newest first: by drop-off date, then by creation time, so same-day tickets keep their order. */
export function comparerPlusRecentDabord(a: Enregistrement, b: Enregistrement): number {
  const parDate = cleDate(b.date_depot).localeCompare(cleDate(a.date_depot));
  return parDate !== 0 ? parDate : texte(b.cree_le).localeCompare(texte(a.cree_le));
}

/**
 * The device's other tickets among those read for its serial number: the ticket itself left
 * out, only those whose serial matches once normalised, newest first.
 */
export function autresTicketsAppareil(
  ticket: Enregistrement,
  lus: readonly Enregistrement[],
): Enregistrement[] {
  const serie = normaliserSerie(ticket[CLE_NUMERO_SERIE]);
  if (serie === '') return [];
  return lus
    .filter((e) => e.id !== ticket.id && normaliserSerie(e[CLE_NUMERO_SERIE]) === serie)
    .sort(comparerPlusRecentDabord);
}

/** The guarantee returns of a ticket among those read for its id, newest first. */
export function retoursDuTicket(ticket: Enregistrement, lus: readonly Enregistrement[]): Enregistrement[] {
  const id = String(ticket.id ?? '');
  if (id === '') return [];
  return lus.filter((e) => e.id !== ticket.id && e[CLE_TICKET_ORIGINE] === id).sort(comparerPlusRecentDabord);
}

/** The ticket a return points to, as an id, or "" when it is no return. */
export function origineDuTicket(ticket: Enregistrement): string {
  const origine = ticket[CLE_TICKET_ORIGINE];
  return typeof origine === 'string' ? origine : '';
}
