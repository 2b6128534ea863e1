import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { NOM_APPLICATION, VERSION_APPLICATION } from '../../domain/application';
import { creerPdfBase64 } from '../pdf/chargeur';
import { EMETTEUR } from './emetteur';
import { telechargerTitre } from './telechargerTitre';
import { nomFichierTitre, type TitreFormation } from './titre';
import { definitionTitre } from './titrePdf';
import { dessinerPage, pagesPdf, textePdf } from '../pdf/poppler-test';

const ARTEFACTS =
  process.env.TEKVOR_ARTEFACTS ?? fileURLToPath(new URL('../../../test-artefacts/', import.meta.url));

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
async function produire(titre: TitreFormation): Promise<{ chemin: string; message: string }> {
  mkdirSync(ARTEFACTS, { recursive: true });
  const sauves: string[] = [];
  const r = await telechargerTitre(titre, {
    creerPdfBase64,
    enregistrerFichier: async (nom, type, contenu, ouvrir) => {
      expect(type).toBe('application/pdf');
      expect(ouvrir).toBe(false);
      const chemin = join(ARTEFACTS, nom);
      writeFileSync(chemin, Buffer.from(contenu, 'base64'));
      sauves.push(chemin);
      return { ok: true, chemin, message: `Fichier enregistré dans : ${chemin}` };
    },
  });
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
      `TEKVOR certifie que Awa Mbemba Ngoma a réussi avec succès le module « ${MODULE} » de la formation officielle à l'utilisation de ${NOM_APPLICATION}, avec la note vérifiée de 16/20 (seuil requis : 14/20).`,
      'Réf. : CERT-ATLX-MODULE3-0427',
      'Réussite : 12/12/2026',
      'Délivré le : 12/12/2026',
      `WhatsApp officiel : ${EMETTEUR.contactSupport}`,
      `Application métier ${NOM_APPLICATION} (v${VERSION_APPLICATION})`,
      `Module validé ${MODULE} — Note 16/20`,
      'Date de réussite / Date de délivrance 12/12/2026 / 12/12/2026',
      `Fait à ${EMETTEUR.ville}, le 12/12/2026`,
      'POUR TEKVOR',
      EMETTEUR.titreSignataire,
      EMETTEUR.nomSignataire,
      `TEKVOR — ${EMETTEUR.slogan} · ${EMETTEUR.contactSupport}`,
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
      `TEKVOR certifie que Awa Mbemba Ngoma a complété et réussi avec succès l'ensemble des 5 modules de la formation officielle à l'utilisation de l'application métier ${NOM_APPLICATION} (v${VERSION_APPLICATION}).`,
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
    const r = await telechargerTitre(CERTIFICAT, {
      creerPdfBase64: () => Promise.reject(new Error('mémoire insuffisante')),
      enregistrerFichier: async () => {
        sauve = true;
        return { ok: true, message: '' };
      },
    });
    expect(r).toEqual({ ok: false, message: 'Impossible de générer le titre PDF : mémoire insuffisante' });
    expect(sauve).toBe(false);
  });

  it.each([
    [CERTIFICAT, 'Certificat-TEKVOR-CERT-ATLX-MODULE3-0427.pdf'],
    [DIPLOME, 'Diplome-TEKVOR-DIPL-ATLX-0815.pdf'],
  ])('names the file after the kind and reference', (titre, nom) => {
    expect(nomFichierTitre(titre)).toBe(nom);
  });

  it('carries the same logo as the application', () => {
    const logo = readFileSync(
      fileURLToPath(new URL('../../assets/public/medias/logos/logo-atelix-hdr.svg', import.meta.url)),
      'utf8',
    );
    expect(EMETTEUR.logoSvg).toBe(logo);
  });
});
