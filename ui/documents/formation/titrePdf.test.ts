import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { NOM_APPLICATION, VERSION_APPLICATION } from '../../domain/application';
import { creerPdfBase64 } from '../pdf/chargeur';
import { execFileSync } from 'node:child_process';
import { superposerProfil } from '../../domain/profilStructure';
import { emetteurDuProfil } from './emetteur';
import { telechargerTitre } from './telechargerTitre';
import { nomFichierTitre, nomTitulaireSuggere, type TitreFormation } from './titre';
import { definitionTitre } from './titrePdf';
import { dessinerPage, pagesPdf, textePdf } from '../pdf/poppler-test';

const ARTEFACTS =
  process.env.TEKVOR_ARTEFACTS ?? fileURLToPath(new URL('../../../test-artefacts/', import.meta.url));

const PNG = `data:image/png;base64,${readFileSync(new URL('../../assets/public/icon-256.png', import.meta.url)).toString('base64')}`;
/** The workshop's own settings, with its logo, signature and stamp shown. */
const PROFIL = superposerProfil({
  nomOrganisme: 'Atelier Mpila Informatique',
  villeSignature: 'Pointe-Noire',
  signataireFonction: 'Directrice technique',
  signataireTitre: 'Mme',
  signataireNom: 'Grâce Okemba',
  afficherLogo: true,
  logoDataUrl: PNG,
  apposerSignature: true,
  signatureDataUrl: PNG,
  apposerCachet: true,
  cachetDataUrl: PNG,
});
const EMETTEUR = emetteurDuProfil(PROFIL);

const MODULE = 'Stocks pièces PC (SSD, RAM, chargeurs), matériel réseau et câbles';
const CERTIFICAT: TitreFormation = {
  type: 'certificat',
  apprenant: 'Awa Mbemba Ngoma',
  module: MODULE,
  note: 16,
  dateReussite: '12/12/2026',
  dateDelivrance: '12/12/2026',
  reference: 'CERT-ATLX-MODULE3-0427',
};
const DIPLOME: TitreFormation = {
  type: 'diplome',
  apprenant: 'Awa Mbemba Ngoma',
  module: '',
  note: 20,
  dateReussite: '14/12/2026',
  dateDelivrance: '14/12/2026',
  reference: 'DIPL-ATLX-0815',
};

/** Saves the title through the product's flow and returns the saved file's path. */
async function produire(
  titre: TitreFormation,
  emetteur = EMETTEUR,
): Promise<{ chemin: string; message: string }> {
  mkdirSync(ARTEFACTS, { recursive: true });
  const sauves: string[] = [];
  const r = await telechargerTitre(
    titre,
    {
      creerPdfBase64,
      enregistrerFichier: async (nom, type, contenu, ouvrir) => {
        expect(type).toBe('application/pdf');
        expect(ouvrir).toBe(false);
        const chemin = join(ARTEFACTS, nom);
        writeFileSync(chemin, Buffer.from(contenu, 'base64'));
        sauves.push(chemin);
        return { ok: true, chemin, message: `Fichier enregistré dans : ${chemin}` };
      },
    },
    emetteur,
  );
  expect(sauves).toHaveLength(1);
  return { chemin: sauves[0], message: r.message };
}

const texteDe = (chemin: string) => textePdf(chemin, { disposition: false });
const pagesDe = pagesPdf;
/** The text with line breaks and runs of spaces made single spaces, to match wrapped sentences. */
const aplati = (t: string) => t.replace(/\s+/g, ' ');

describe('certificate and diploma PDFs', { timeout: 30_000 }, () => {
  it('saves a one-page certificate with its title, learner, statement, table and footer', async () => {
    const { chemin, message } = await produire(CERTIFICAT);
    expect(chemin.endsWith('Certificat-TEKVOR-CERT-ATLX-MODULE3-0427.pdf')).toBe(true);
    expect(message).toBe(`Fichier enregistré dans : ${chemin}`);
    expect(pagesDe(chemin)).toBe(1);
    const texte = aplati(texteDe(chemin));
    for (const attendu of [
      'CERTIFICAT OFFICIEL DE RÉUSSITE DE MODULE',
      'Décerné à',
      'Awa Mbemba Ngoma',
      `Atelier Mpila Informatique certifie que Awa Mbemba Ngoma a réussi avec succès le module « ${MODULE} » de la formation officielle à l'utilisation de ${NOM_APPLICATION}, avec la note vérifiée de 16/20 (seuil requis : 14/20).`,
      'Réf. : CERT-ATLX-MODULE3-0427',
      'Réussite : 12/12/2026',
      'Délivré le : 12/12/2026',
      `Application métier ${NOM_APPLICATION} (v${VERSION_APPLICATION})`,
      `Module validé ${MODULE} — Note 16/20`,
      'Date de réussite / Date de délivrance 12/12/2026 / 12/12/2026',
      'Fait à Pointe-Noire, le 12/12/2026',
      'POUR Atelier Mpila Informatique',
      'Directrice technique',
      'Mme Grâce Okemba',
      'Réf. CERT-ATLX-MODULE3-0427 · Page 1 / 1',
    ])
      expect(texte).toContain(attendu);
    dessinerPage(chemin, join(ARTEFACTS, 'certificat-formation'));
    expect(readFileSync(join(ARTEFACTS, 'certificat-formation.png')).length).toBeGreaterThan(10_000);
  });

  it('saves a one-page diploma over the whole course', async () => {
    const { chemin } = await produire(DIPLOME);
    expect(chemin.endsWith('Diplome-TEKVOR-DIPL-ATLX-0815.pdf')).toBe(true);
    expect(pagesDe(chemin)).toBe(1);
    const texte = aplati(texteDe(chemin));
    for (const attendu of [
      'DIPLÔME OFFICIEL TEKVOR DE FIN DE FORMATION',
      `Atelier Mpila Informatique certifie que Awa Mbemba Ngoma a complété et réussi avec succès l'ensemble des 5 modules de la formation officielle à l'utilisation de l'application métier ${NOM_APPLICATION} (v${VERSION_APPLICATION}).`,
      'Parcours validé Intégralité des 5 modules métier',
      'Date de réussite / Date de délivrance 14/12/2026 / 14/12/2026',
      'Réf. DIPL-ATLX-0815 · Page 1 / 1',
    ])
      expect(texte).toContain(attendu);
    expect(texte).not.toContain('Module validé');
    dessinerPage(chemin, join(ARTEFACTS, 'diplome-formation'));
  });

  it('is plain data, so it can cross to the document worker', () => {
    const definition = definitionTitre(CERTIFICAT, EMETTEUR);
    expect(() => structuredClone(definition)).not.toThrow();
    expect(JSON.parse(JSON.stringify(definition))).toEqual(definition);
  });

  it('reports a PDF that cannot be made, and saves nothing', async () => {
    let sauve = false;
    const r = await telechargerTitre(
      CERTIFICAT,
      {
        creerPdfBase64: () => Promise.reject(new Error('mémoire insuffisante')),
        enregistrerFichier: async () => {
          sauve = true;
          return { ok: true, message: '' };
        },
      },
      EMETTEUR,
    );
    expect(r).toEqual({ ok: false, message: 'Impossible de générer le titre PDF : mémoire insuffisante' });
    expect(sauve).toBe(false);
  });

  it.each([
    [CERTIFICAT, 'Certificat-TEKVOR-CERT-ATLX-MODULE3-0427.pdf'],
    [DIPLOME, 'Diplome-TEKVOR-DIPL-ATLX-0815.pdf'],
  ])('names the file after the kind and reference', (titre, nom) => {
    expect(nomFichierTitre(titre)).toBe(nom);
  });

  it('is issued by the workshop: its logo, signature and stamp drawn, no contact it did not give', async () => {
    const { chemin } = await produire(CERTIFICAT);
    const images = execFileSync('pdfimages', ['-list', chemin], { encoding: 'utf8' });
    expect(images.split('\n').filter((l) => /^\s*\d+\s+\d+\s+image\b/.test(l))).toHaveLength(3);
    expect(texteDe(chemin)).not.toContain('WhatsApp');
  });

  it('with settings left empty: blanks to fill in by hand, no image, nothing invented', async () => {
    const vide = emetteurDuProfil(
      superposerProfil({ nomOrganisme: ' ', villeSignature: '', signataireFonction: '' }),
    );
    const { chemin } = await produire({ ...CERTIFICAT, reference: 'CERT-ATLX-MODULE3-0001' }, vide);
    const texte = aplati(texteDe(chemin));
    expect(texte).toContain('Mon Entreprise certifie que Awa Mbemba Ngoma');
    expect(texte).toContain('Fait à ________, le 12/12/2026');
    expect(texte).toContain('Le Responsable');
    expect(texte).not.toMatch(/\+\d{3}/);
    const images = execFileSync('pdfimages', ['-list', chemin], { encoding: 'utf8' });
    expect(images.split('\n').filter((l) => /^\s*\d+\s+\d+\s+image\b/.test(l))).toHaveLength(0);
    expect(pagesDe(chemin)).toBe(1);
    dessinerPage(chemin, join(ARTEFACTS, 'certificat-formation-vide'));
  });
});

describe('the name a title is made out to', () => {
  it.each([
    [
      'the full name of the account',
      { identifiant: 'awa', nom_complet: ' Awa Mbemba ' },
      'Grâce Okemba',
      'Awa Mbemba',
    ],
    [
      'an owner with a PIN only: the signatory of the settings',
      { identifiant: 'proprietaire', nom_complet: '' },
      'Grâce Okemba',
      'Grâce Okemba',
    ],
    [
      'nothing else known: the identifier',
      { identifiant: 'proprietaire', nom_complet: ' ' },
      ' ',
      'proprietaire',
    ],
  ])('%s', (_, compte, signataireNom, attendu) => {
    expect(nomTitulaireSuggere(compte, { signataireNom })).toBe(attendu);
  });
});
