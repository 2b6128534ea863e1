// Which automatic backup files to keep: the newest file of each of the last 7 days that have
// one, and the newest of each of the last 4 weeks that have one (weeks start on Monday, local
// time). A file may count as both. Everything else goes. The times come from the file names,
// so copying a folder to another disk changes nothing.

export const JOURS_GARDES = 7;
export const SEMAINES_GARDEES = 4;

const MOTIF_NOM = /^atlx-sauvegarde-(\d{1,15})\.tekvor\.json$/;

/** The milliseconds a backup file's name carries, or undefined for any other name. */
export function msDuNom(nom: string): number | undefined {
  const m = MOTIF_NOM.exec(nom);
  return m ? Number(m[1]) : undefined;
}

/** The local day of a time, as year-month-day (comparable as text). */
export function jourLocal(ms: number): string {
  const d = new Date(ms);
  return [d.getFullYear(), d.getMonth() + 1, d.getDate()].map((n) => String(n).padStart(2, '0')).join('-');
}

/** The local day of the Monday that starts the week of a time. */
function semaineLocale(ms: number): string {
  const d = new Date(ms);
  const depuisLundi = (d.getDay() + 6) % 7;
  return jourLocal(new Date(d.getFullYear(), d.getMonth(), d.getDate() - depuisLundi, 12).getTime());
}

/** The newest file of each of the `combien` most recent groups. */
function plusRecentsParGroupe(
  fichiers: readonly { nom: string; ms: number }[],
  groupe: (ms: number) => string,
  combien: number,
) {
  const vus = new Set<string>();
  const gardes: string[] = [];
  for (const f of fichiers) {
    const g = groupe(f.ms);
    if (vus.has(g)) continue;
    vus.add(g);
    if (vus.size > combien) break;
    gardes.push(f.nom);
  }
  return gardes;
}

/** The backup file names to remove among `noms`; names of any other pattern are never named. */
export function fichiersASupprimer(noms: readonly string[]): string[] {
  const fichiers = noms
    .flatMap((nom) => {
      const ms = msDuNom(nom);
      return ms === undefined ? [] : [{ nom, ms }];
    })
    .sort((a, b) => b.ms - a.ms);
  const gardes = new Set([
    ...plusRecentsParGroupe(fichiers, jourLocal, JOURS_GARDES),
    ...plusRecentsParGroupe(fichiers, semaineLocale, SEMAINES_GARDEES),
  ]);
  return fichiers.filter((f) => !gardes.has(f.nom)).map((f) => f.nom);
}

/** At start-up, a backup is due when it is switched on and none was made at a start today. */
export function sauvegardeDueAuDemarrage(
  reglage: { actif: boolean; dernierJourDemarrage?: string },
  maintenantMs: number,
): boolean {
  return reglage.actif && reglage.dernierJourDemarrage !== jourLocal(maintenantMs);
}
