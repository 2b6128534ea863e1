import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { ouvrirBase, type BaseTekvor } from '../store/db';
import { lireEntreesRecentes, verifierJournal } from '../store/journal';
import {
  BROUILLON_INITIAL,
  CLE_BROUILLON_ASSISTANT,
  construireProfil,
  ecrireBrouillon,
  lireBrouillon,
  refusCreation,
} from './assistant';
import { creerProprietaire } from './proprietaire';
import { deriverHashSecret } from './secrets';
import { stockageMemoire } from '../store/stockage';

// A cheap derivation keeps the suite fast; the real cost is covered in secrets.test.ts.
const deriverRapide = (pin: string, sel: string) => deriverHashSecret(pin, sel, 1);

let db: BaseTekvor;
let n = 0;
beforeEach(() => {
  db = ouvrirBase(`test-proprietaire-${n++}`);
});
afterEach(async () => {
  await db.delete();
});

describe('owner set-up', () => {
  it('confirming on step 1 creates the owner with the default profile and nom_complet = identifiant', async () => {
    const profil = construireProfil({ ...BROUILLON_INITIAL });
    expect(profil).toMatchObject({
      nomOrganisme: 'Mon Entreprise',
      niveaux: [],
      paysCode: 'CG',
      devise: 'FCFA',
      mentionsDroite: 'République du Congo\nDevise : FCFA (XAF)',
      villeSignature: 'Brazzaville',
      signataireTitre: '',
      signataireNom: '',
      signataireFonction: 'Le Directeur',
      afficherLogo: false,
      apposerSignature: false,
      apposerCachet: false,
    });
    const compte = await creerProprietaire(
      db,
      { identifiant: 'proprietaire', pin: '123456', profil },
      deriverRapide,
    );
    expect(compte).toMatchObject({
      identifiant: 'proprietaire',
      nom_affiche: 'proprietaire',
      nom_complet: 'proprietaire',
      role: 'proprietaire',
      actif: true,
    });
    expect(compte.sel_hex).toMatch(/^[0-9a-f]{32}$/);
    expect(compte.pin_hash_hex).toBe(await deriverRapide('123456', compte.sel_hex));
    expect(JSON.stringify(await db.comptes.toArray())).not.toContain('123456');
    expect((await db.parametres.get('structure'))?.valeur).toEqual(profil);
    const [entree] = await lireEntreesRecentes(db, 80);
    expect(entree).toMatchObject({
      utilisateur: 'proprietaire',
      action: 'INITIALISATION',
      cible: 'appareil_maitre',
      details: 'Mon Entreprise',
    });
    expect(await verifierJournal(db)).toMatchObject({ intact: true, total: 1 });
  });

  it('step 2 answers are trimmed, an empty function becomes "Le Responsable", the country sets the currency', async () => {
    const profil = construireProfil({
      ...BROUILLON_INITIAL,
      etape: 2,
      nomOrganisme: '  Atelier Kintélé ',
      paysCode: 'CD',
      villeSignature: ' Kinshasa ',
      signataireNom: ' Grâce Mabiala ',
      signataireFonction: '   ',
    });
    expect(profil).toMatchObject({
      nomOrganisme: 'Atelier Kintélé',
      paysCode: 'CD',
      devise: 'CDF',
      mentionsDroite: 'République démocratique du Congo\nDevise : CDF (CDF)',
      villeSignature: 'Kinshasa',
      signataireNom: 'Grâce Mabiala',
      signataireFonction: 'Le Responsable',
    });
    const compte = await creerProprietaire(
      db,
      { identifiant: 'Patron', pin: '654321', profil },
      deriverRapide,
    );
    expect(compte.nom_complet).toBe('Grâce Mabiala');
    expect(construireProfil({ ...BROUILLON_INITIAL, paysCode: 'FR', villeSignature: '' })).toMatchObject({
      paysCode: 'CG',
      villeSignature: 'Brazzaville',
    });
  });

  it.each([
    ['   ', '123456', "L'identifiant Propriétaire est obligatoire."],
    ['', '12', "L'identifiant Propriétaire est obligatoire."],
    ['proprietaire', '', 'Le code PIN doit comporter exactement 6 chiffres.'],
    ['proprietaire', '12345', 'Le code PIN doit comporter exactement 6 chiffres.'],
    ['proprietaire', '123456', null],
  ])('refuses creation for identifiant %j and PIN %j', (identifiant, pin, message) => {
    expect(refusCreation(identifiant, pin)).toBe(message);
  });

  it('keeps the draft without the PIN and reads back only fields of the right type', () => {
    const stockage = stockageMemoire();
    ecrireBrouillon(stockage, {
      ...BROUILLON_INITIAL,
      etape: 2,
      nomOrganisme: 'Atelier',
      pin: '123456',
    } as never);
    const texte = stockage.getItem(CLE_BROUILLON_ASSISTANT)!;
    expect(texte).not.toContain('123456');
    expect(lireBrouillon(stockage)).toEqual({ ...BROUILLON_INITIAL, etape: 2, nomOrganisme: 'Atelier' });

    stockage.setItem(
      CLE_BROUILLON_ASSISTANT,
      JSON.stringify({ etape: 3, identifiant: 7, villeSignature: 'Pointe-Noire' }),
    );
    expect(lireBrouillon(stockage)).toEqual({ ...BROUILLON_INITIAL, villeSignature: 'Pointe-Noire' });
    stockage.setItem(CLE_BROUILLON_ASSISTANT, '{pas du json');
    expect(lireBrouillon(stockage)).toEqual(BROUILLON_INITIAL);
    const enPanne = {
      getItem: () => {
        throw new Error('quota');
      },
      setItem: () => {
        throw new Error('quota');
      },
      removeItem: () => {},
    };
    expect(lireBrouillon(enPanne)).toEqual(BROUILLON_INITIAL);
    expect(() => ecrireBrouillon(enPanne, { ...BROUILLON_INITIAL })).not.toThrow();
  });
});
