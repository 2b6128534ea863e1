// Benchmark page for the till close, loaded in headless Chromium by run.mjs. On the browser's real
// object store holding that many cash operations, through the owner's access: what opening the
// close dialog costs (the cash book read, the day's expected amounts), saving a close with its
// journal entry, and the changes since the close with the report laid out for A4. The whole book
// read is timed too, for comparison with what the screen reads (the day by its index, and the
// operations the last close counted by id).
import { attenduParMode } from '../../domain/caisse/attendu';
import { modificationsApresCloture } from '../../domain/caisse/modifications';
import { operationsDuJour } from '../../domain/caisse/operationsDuJour';
import { preparerCloture } from '../../domain/caisse/preparation';
import { contenuRapportCloture } from '../../domain/caisse/rapport';
import { formerDate } from '../../domain/dates';
import { PROFIL_PAR_DEFAUT } from '../../domain/profilStructure';
import { descriptionRapportCloture } from '../../documents/cloture/rapportA4';
import { accesLocal } from '../../donnees/local';
import { lireCaisseDuJour } from '../../modules/caisse/lectureCaisse';
import { enregistrerCloture } from '../../store/cloturesCaisse';
import { ouvrirBase } from '../../store/db';
import { enregistrerEnregistrements } from '../../store/records';

const CAISSE = 'caisse_it';
const MODES = ['Espèces', 'MTN Mobile Money', 'Airtel Money', 'Wave'];
const mediane = (valeurs: number[]) => [...valeurs].sort((a, b) => a - b)[Math.floor(valeurs.length / 2)];

async function chrono<T>(travail: () => Promise<T> | T): Promise<[number, T]> {
  const debut = performance.now();
  const r = await travail();
  return [performance.now() - debut, r];
}

/** `operations` spread over 100 days; `tours` rounds of each measure, medians returned. */
async function mesurer(operations: number, tours: number) {
  const db = ouvrirBase(`banc-caisse-${crypto.randomUUID()}`);
  const acces = accesLocal(db, { utilisateur: 'proprietaire', formation: false });
  const jourDe = (i: number) => formerDate(2026, 1 + Math.floor((i % 100) / 28), 1 + ((i % 100) % 28));
  for (let lot = 0; lot < operations; lot += 2000) {
    await enregistrerEnregistrements(
      db,
      CAISSE,
      Array.from({ length: Math.min(2000, operations - lot) }, (_, k) => {
        const i = lot + k;
        return {
          numero_piece: `CAI-2026-${String(i).padStart(5, '0')}`,
          date_operation: jourDe(i),
          libelle_operation: `Opération ${i}`,
          mode_paiement: MODES[i % MODES.length],
          montant_entree: i % 3 === 0 ? 0 : 1000 + i,
          montant_sortie: i % 3 === 0 ? 500 + i : 0,
          statut: 'Validé',
        };
      }),
      'proprietaire',
    );
  }
  const jour = jourDe(0);
  const livre: number[] = [];
  const lecture: number[] = [];
  const attendu: number[] = [];
  const sauvegarde: number[] = [];
  const rapport: number[] = [];
  let parJour = 0;
  let idsComptes: string[] = [];
  for (let t = 0; t < tours; t++) {
    livre.push((await chrono(() => acces.lire(CAISSE)))[0]);
    const [tLecture, toutes] = await chrono(() => lireCaisseDuJour(acces, jour, idsComptes));
    lecture.push(tLecture);
    const [tAttendu, lignes] = await chrono(() => attenduParMode(operationsDuJour(toutes, jour)));
    attendu.push(tAttendu);
    parJour = operationsDuJour(toutes, jour).length;
    const comptes = Object.fromEntries(lignes.map((l) => [l.mode, Math.max(0, l.attendu)]));
    const [tSauvegarde, cloture] = await chrono(async () => {
      const r = preparerCloture({
        id: crypto.randomUUID(),
        jour,
        maintenant: new Date().toISOString(),
        utilisateur: 'proprietaire',
        operations: toutes,
        comptes,
      });
      if (!r.ok) throw new Error(r.message);
      await enregistrerCloture(db, r.cloture, 'proprietaire');
      return r.cloture;
    });
    sauvegarde.push(tSauvegarde);
    idsComptes = cloture.operations.map((o) => o.id);
    const [tRapport] = await chrono(() =>
      descriptionRapportCloture(
        contenuRapportCloture(cloture, modificationsApresCloture(cloture, toutes)),
        { ...PROFIL_PAR_DEFAUT },
        jour,
      ),
    );
    rapport.push(tRapport);
  }
  db.close();
  return {
    operations,
    parJour,
    livreMs: mediane(livre),
    lectureMs: mediane(lecture),
    attenduMs: mediane(attendu),
    sauvegardeMs: mediane(sauvegarde),
    rapportMs: mediane(rapport),
  };
}

(globalThis as unknown as { banc: unknown }).banc = { mesurer };
document.title = 'prêt';
