// @vitest-environment jsdom
// The signature pad under pointer events (finger, pen, mouse), and a ticket's "Signature du
// client" saved, shown and removed through the records access over the real store.
import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  TAILLE_SIGNATURE_MAX,
  messageSignatureTropLourde,
  type Point,
} from '../../../domain/liens/signature';
import { trouverModule } from '../../../domain/definitions';
import { PROFIL_PAR_DEFAUT } from '../../../domain/profilStructure';
import { permissionsRole } from '../../../domain/roles';
import { creerDiffusion } from '../../../donnees/diffusion';
import { FournisseurDonnees } from '../../../donnees/ContexteDonnees';
import { accesLocal } from '../../../donnees/local';
import { ouvrirBase, tableParNom, type BaseTekvor } from '../../../store/db';
import { enregistrerEnregistrement } from '../../../store/records';
import { stockageMemoire } from '../../../store/stockage';
import { EcranModule } from '../../ecran/EcranModule';
import { oublierVues } from '../../ecran/memoireVues';
import { rappelsEcranModule } from '../../ecran/outils-test';
import { PaveSignature } from './PaveSignature';

const PNG = 'data:image/png;base64,iVBORw0KGgoAAAANSUhEUg==';

afterEach(() => cleanup());

type Pointeur = 'touch' | 'pen' | 'mouse';

/** One stroke through the points, by one pointer. */
function tracer(
  toile: Element,
  points: readonly [number, number][],
  type: Pointeur = 'touch',
  pointerId = 1,
) {
  const [premier, ...suite] = points;
  const ev = ([x, y]: [number, number]) => ({
    pointerId,
    pointerType: type,
    clientX: x,
    clientY: y,
    button: 0,
  });
  fireEvent.pointerDown(toile, ev(premier));
  for (const p of suite) fireEvent.pointerMove(toile, ev(p));
  fireEvent.pointerUp(toile, ev(suite.at(-1) ?? premier));
}

function monterPave(rendu: string | null = PNG) {
  const rendre = vi.fn((_: readonly (readonly Point[])[]) => rendu);
  const onEnregistrer = vi.fn(async (_: string) => null as string | null);
  render(<PaveSignature rendre={rendre} onEnregistrer={onEnregistrer} onAnnuler={vi.fn()} />);
  return { rendre, onEnregistrer, toile: screen.getByRole('img', { name: /Cadre de signature/ }) };
}

describe('the signature pad', () => {
  it.each<Pointeur>(['touch', 'pen', 'mouse'])(
    'takes the strokes of a %s and hands the picture on',
    async (type) => {
      const { rendre, onEnregistrer, toile } = monterPave();
      tracer(
        toile,
        [
          [10, 20],
          [40, 60],
          [80, 30],
        ],
        type,
      );
      tracer(toile, [[100, 50]], type);
      expect(toile.getAttribute('aria-label')).toBe('Cadre de signature, signé');
      await userEvent.click(screen.getByRole('button', { name: 'Enregistrer' }));
      expect(rendre.mock.calls[0][0]).toEqual([
        [
          { x: 10, y: 20 },
          { x: 40, y: 60 },
          { x: 80, y: 30 },
        ],
        [{ x: 100, y: 50 }],
      ]);
      expect(onEnregistrer).toHaveBeenCalledWith(PNG);
    },
  );

  it('follows one pointer at a time and ignores the mouse’s other buttons', async () => {
    const { rendre, toile } = monterPave();
    fireEvent.pointerDown(toile, { pointerId: 1, pointerType: 'touch', clientX: 5, clientY: 5 });
    // A second finger (a palm) while the first draws is not a stroke.
    fireEvent.pointerDown(toile, { pointerId: 2, pointerType: 'touch', clientX: 90, clientY: 90 });
    fireEvent.pointerMove(toile, { pointerId: 2, pointerType: 'touch', clientX: 95, clientY: 95 });
    fireEvent.pointerMove(toile, { pointerId: 1, pointerType: 'touch', clientX: 15, clientY: 10 });
    fireEvent.pointerUp(toile, { pointerId: 1, pointerType: 'touch' });
    fireEvent.pointerDown(toile, { pointerId: 3, pointerType: 'mouse', button: 2, clientX: 50, clientY: 50 });
    fireEvent.pointerUp(toile, { pointerId: 3, pointerType: 'mouse', button: 2 });
    await userEvent.click(screen.getByRole('button', { name: 'Enregistrer' }));
    expect(rendre.mock.calls[0][0]).toEqual([
      [
        { x: 5, y: 5 },
        { x: 15, y: 10 },
      ],
    ]);
  });

  it('"Effacer" starts again; a blank pad is not saved', async () => {
    const { onEnregistrer, toile } = monterPave(null);
    expect(screen.getByRole('button', { name: 'Effacer' })).toHaveProperty('disabled', true);
    tracer(toile, [
      [1, 1],
      [9, 9],
    ]);
    await userEvent.click(screen.getByRole('button', { name: 'Effacer' }));
    expect(toile.getAttribute('aria-label')).toBe('Cadre de signature, vide');
    await userEvent.click(screen.getByRole('button', { name: 'Enregistrer' }));
    expect(screen.getByRole('alert').textContent).toBe('Signez dans le cadre avant d’enregistrer.');
    expect(onEnregistrer).not.toHaveBeenCalled();
  });

  it('refuses a picture over the cap, clearly, and keeps the strokes', async () => {
    const lourde = PNG + 'A'.repeat(TAILLE_SIGNATURE_MAX);
    const { onEnregistrer, toile } = monterPave(lourde);
    tracer(toile, [
      [1, 1],
      [9, 9],
    ]);
    await userEvent.click(screen.getByRole('button', { name: 'Enregistrer' }));
    expect(screen.getByRole('alert').textContent).toBe(messageSignatureTropLourde(lourde.length));
    expect(onEnregistrer).not.toHaveBeenCalled();
    expect(toile.getAttribute('aria-label')).toBe('Cadre de signature, signé');
  });
});

describe('a ticket’s "Signature du client"', () => {
  let db: BaseTekvor;
  let numero = 0;

  beforeEach(async () => {
    db = ouvrirBase(`signature-${++numero}`);
    oublierVues();
    window.scrollTo = vi.fn() as unknown as typeof window.scrollTo;
    // jsdom draws nothing: the canvas answers a drawing context that records nothing and a fixed PNG.
    vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockImplementation(
      () => new Proxy({}, { get: () => () => undefined }) as unknown as CanvasRenderingContext2D,
    );
    vi.spyOn(HTMLCanvasElement.prototype, 'toDataURL').mockReturnValue(PNG);
    await enregistrerEnregistrement(
      db,
      'interventions_it',
      { id: 'T-1', numero_ticket: 'INT-7', nom_client: 'Hôtel Olympic', quantite: 1, prix_unitaire: 40000 },
      'proprio',
    );
  });

  afterEach(() => {
    vi.restoreAllMocks();
    db.close();
  });

  it('is signed on the record view, kept on the ticket, shown, then removed', async () => {
    const feed = creerDiffusion();
    const acces = {
      ...accesLocal(db, { utilisateur: 'proprio', formation: false }),
      surChangements: feed.surChangements,
    };
    render(
      <FournisseurDonnees acces={acces}>
        <EcranModule
          definition={trouverModule('module1')!}
          compte={{ id: 'c1', identifiant: 'proprio', nom_complet: 'Patron', role: 'proprietaire' }}
          permissions={permissionsRole('proprietaire')}
          devise="FCFA"
          structure={{ ...PROFIL_PAR_DEFAUT }}
          formation={false}
          services={{ stockage: stockageMemoire() }}
          {...rappelsEcranModule()}
        />
      </FournisseurDonnees>,
    );
    const user = userEvent.setup();
    await user.click(await screen.findByRole('button', { name: 'Ouvrir' }));
    const section = await screen.findByRole('region', { name: 'Signature du client' });
    expect(section.textContent).toContain('Pas encore de signature');
    await user.click(within(section).getByRole('button', { name: 'Faire signer' }));
    const dialogue = await screen.findByRole('dialog', { name: 'Signature du client' });
    tracer(within(dialogue).getByRole('img', { name: /Cadre de signature/ }), [
      [10, 10],
      [60, 40],
    ]);
    await user.click(within(dialogue).getByRole('button', { name: 'Enregistrer' }));
    await screen.findByText('Signature du client enregistrée.');
    expect(screen.queryByRole('dialog', { name: 'Signature du client' })).toBeNull();
    const signe = await tableParNom(db, 'interventions_it').get('T-1');
    expect(signe).toMatchObject({
      signature_client: PNG,
      version_enregistrement: 2,
      nom_client: 'Hôtel Olympic',
    });

    feed.emettre(new Map([['interventions_it', new Set(['T-1'])]]));
    const image = await within(section).findByRole('img', { name: 'Signature du client' });
    expect(image.getAttribute('src')).toBe(PNG);
    await user.click(within(section).getByRole('button', { name: 'Retirer la signature' }));
    await screen.findByText('Signature du client retirée.');
    expect(await tableParNom(db, 'interventions_it').get('T-1')).toMatchObject({
      signature_client: '',
      version_enregistrement: 3,
    });
    feed.emettre(new Map([['interventions_it', new Set(['T-1'])]]));
    await waitFor(() => expect(within(section).queryByRole('img')).toBeNull());
  });
});
