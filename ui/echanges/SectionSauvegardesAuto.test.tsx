// @vitest-environment jsdom
import { cleanup, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it } from 'vitest';
import type { NomCommande } from '../host/commandes';
import { nouvelleBase } from '../store/outils-test';
import { lireReglageSauvegardeAuto } from '../store/reglageSauvegardeAuto';
import type { Invoquer } from './sauvegardeAuto';
import { MESSAGE_HORS_PC, SectionSauvegardesAuto } from './SectionSauvegardesAuto';

afterEach(cleanup);

/** A host whose one folder is in memory; a typed folder other than /media/cle is refused. */
function hote() {
  const fichiers = new Map<string, number>();
  let texte = '';
  const invoke = (async (nom: NomCommande, a: Record<string, unknown>) => {
    if (a.dossier && a.dossier !== '/media/cle')
      throw new Error(`Dossier de sauvegarde introuvable : ${String(a.dossier)}.`);
    if (nom === 'dossier_sauvegardes') return '/home/awa/Documents/TEKVOR Atelix Pro/Sauvegardes';
    if (nom === 'lister_sauvegardes')
      return { chemin: '', fichiers: [...fichiers].map(([n, o]) => ({ nom: n, octets: o, modifie_ms: 0 })) };
    if (nom === 'ecrire_sauvegarde') {
      texte = (a.premier ? '' : texte) + String(a.morceau);
      if (!a.dernier) return null;
      fichiers.set(String(a.nomFichier), texte.length);
      return `/dossier/${String(a.nomFichier)}`;
    }
    return null;
  }) as unknown as Invoquer;
  return { estDansHote: () => true, invoke, fichiers };
}

describe('automatic backups settings', () => {
  it('says the PC application is needed in a browser', () => {
    render(
      <SectionSauvegardesAuto
        db={nouvelleBase()}
        hote={{ estDansHote: () => false, invoke: hote().invoke }}
      />,
    );
    expect(screen.getByText(MESSAGE_HORS_PC)).toBeTruthy();
    expect(screen.queryByRole('checkbox')).toBeNull();
  });

  it('switches on through the passphrase typed twice, then backs up now and lists the file', async () => {
    const u = userEvent.setup();
    const db = nouvelleBase();
    const h = hote();
    render(<SectionSauvegardesAuto db={db} hote={h} />);
    expect(
      (await screen.findByPlaceholderText('/home/awa/Documents/TEKVOR Atelix Pro/Sauvegardes')).tagName,
    ).toBe('INPUT');
    expect(
      (screen.getByRole('button', { name: 'Sauvegarder maintenant' }) as HTMLButtonElement).disabled,
    ).toBe(true);

    await u.click(screen.getByRole('checkbox', { name: 'Activer les sauvegardes automatiques' }));
    await u.type(screen.getByLabelText('Phrase secrète *'), 'phrase du matin');
    await u.type(screen.getByLabelText('Confirmer la phrase secrète *'), 'phrase du soir');
    await u.click(screen.getByRole('button', { name: 'Activer' }));
    expect(screen.getByRole('alert').textContent).toBe('Les deux phrases secrètes ne sont pas identiques.');
    expect((await lireReglageSauvegardeAuto(db)).actif).toBe(false);

    await u.clear(screen.getByLabelText('Confirmer la phrase secrète *'));
    await u.type(screen.getByLabelText('Confirmer la phrase secrète *'), 'phrase du matin');
    await u.click(screen.getByRole('button', { name: 'Activer' }));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull(), { timeout: 5000 });
    expect((screen.getByRole('checkbox') as HTMLInputElement).checked).toBe(true);

    await u.click(screen.getByRole('button', { name: 'Sauvegarder maintenant' }));
    await waitFor(() => expect(screen.getByText('Fichiers présents (1)')).toBeTruthy(), { timeout: 5000 });
    expect(screen.getByRole('status').textContent).toMatch(
      /^Sauvegarde automatique enregistrée : \/dossier\/atlx-sauvegarde-\d+\.tekvor\.json$/,
    );
    expect(screen.getByText(/^Dernière sauvegarde : \d\d\/\d\d\/\d{4}/)).toBeTruthy();
  });

  it('refuses a folder the host cannot use and keeps the previous one', async () => {
    const u = userEvent.setup();
    const db = nouvelleBase();
    render(<SectionSauvegardesAuto db={db} hote={hote()} />);
    const champ = await screen.findByLabelText('Dossier (vide : dossier par défaut)');
    await u.type(champ, '/media/absente');
    await u.click(screen.getByRole('button', { name: 'Enregistrer le dossier' }));
    expect((await screen.findByRole('status')).textContent).toBe(
      'Dossier de sauvegarde introuvable : /media/absente.',
    );
    expect((await lireReglageSauvegardeAuto(db)).dossier).toBe('');

    await u.clear(champ);
    await u.type(champ, '/media/cle');
    await u.click(screen.getByRole('button', { name: 'Enregistrer le dossier' }));
    await waitFor(async () => expect((await lireReglageSauvegardeAuto(db)).dossier).toBe('/media/cle'));
  });
});
