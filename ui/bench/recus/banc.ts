// Benchmark page for receipts and labels, loaded in headless Chromium by run.mjs. It runs the
// product's own flows (content, page description, the document worker) with a save channel that
// notes when the file reaches it: the time from the click to the file handed over.
import { trouverModule } from '../../domain/definitions';
import { superposerProfil } from '../../domain/profilStructure';
import { creerPdfBase64 } from '../../documents/pdf/chargeur';
import { contenuRecuTicket } from '../../documents/recus/contenuRecu';
import { exporterEtiquettes, exporterRecu, type SortiesComptoir } from '../../documents/recus/fluxRecus';
import { etiquetteTicket } from '../../documents/etiquettes/contenuEtiquette';

const definition = trouverModule('module1')!;
const structure = superposerProfil({
  nomOrganisme: 'Atelier Mpila Informatique',
  niveaux: ['Maintenance & réseaux'],
});
const ticket = {
  id: 'banc-1',
  numero_ticket: 'INT-2026-0427',
  date_depot: '12/12/2026',
  nom_client: 'Pharmacie du Plateau',
  type_intervention: 'Dépannage PC portable / fixe',
  materiel_modele: 'HP ProBook 450 G8',
  quantite: 1,
  prix_unitaire: 45_000,
  montant_verse: 20_000,
  mode_paiement: 'Mobile Money',
  pieces_posees: [
    {
      ligne: 'p1',
      article_id: 'a1',
      code_article: 'MAT-1',
      designation: 'SSD 512 Go',
      quantite: 1,
      prix_achat: 25_000,
    },
  ],
};

let remis = 0;
const sorties: SortiesComptoir = {
  creerPdf: creerPdfBase64,
  enregistrerFichier: async (nom) => {
    remis = performance.now();
    return { ok: true, chemin: nom, message: 'remis' };
  },
  imprimer: async () => ({ ok: true, message: '' }),
};

const banc = {
  /** Loads pdfmake in the document worker, as the first document of a session does. */
  async chauffer() {
    await creerPdfBase64({ content: 'chauffe' });
  },
  /** From the click (content built) to the file handed to the save channel, at each width. */
  async recus(tours: number) {
    const resultats: Record<string, number[]> = { '58': [], '80': [] };
    for (let t = 0; t < tours; t += 1) {
      for (const largeur of [58, 80] as const) {
        const debut = performance.now();
        const contenu = contenuRecuTicket(definition, ticket, {
          structure,
          devise: 'FCFA',
          servePar: 'Grâce Mabiala',
          maintenant: new Date(),
        });
        await exporterRecu(contenu, largeur, 'recu.pdf', sorties);
        resultats[String(largeur)].push(remis - debut);
      }
    }
    return resultats;
  },
  async planche(tours: number) {
    const mesures: number[] = [];
    for (let t = 0; t < tours; t += 1) {
      const debut = performance.now();
      await exporterEtiquettes(etiquetteTicket(ticket), 'planche', 24, 'etiquettes.pdf', sorties);
      mesures.push(remis - debut);
    }
    return mesures;
  },
};

(globalThis as unknown as { banc: typeof banc }).banc = banc;
document.title = 'prêt';
