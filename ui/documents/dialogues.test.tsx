// @vitest-environment jsdom
// The documents' two dialogs, the A4 viewer and the training title, behave as every dialog of
// the interface: the focus goes in and stays in under Tab, Escape closes them without reaching
// the screen behind, and the focus comes back to the button that opened them.
import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { type ReactNode, useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { PROFIL_PAR_DEFAUT } from '../domain/profilStructure';
import { DialogueTitre } from './formation/DialogueTitre';
import type { DescriptionDocument } from './types';
import { VisionneuseA4 } from './visionneuse/VisionneuseA4';

afterEach(cleanup);

const rien = () => Promise.resolve();

const DESCRIPTION: DescriptionDocument = {
  titre: 'État — Essai',
  dateDocument: '14/12/2026',
  structure: PROFIL_PAR_DEFAUT,
  entetes: ['N°', 'Client'],
  lignes: Array.from({ length: 20 }, (_, i) => [String(i + 1), `Client ${i + 1}`]),
  signable: false,
  orientation: 'portrait',
};

const DIALOGUES: {
  cas: string;
  nom: string | RegExp;
  premier: string;
  ouvrir: (fermer: () => void) => ReactNode;
}[] = [
  {
    cas: 'A4 viewer',
    nom: 'Visualiseur PDF A4 : État — Essai',
    premier: "Retour à l'écran précédent",
    ouvrir: (fermer) => (
      <VisionneuseA4
        description={DESCRIPTION}
        type="liste"
        nomFichierPartage="module1-portrait.pdf"
        rendrePdf={() => Promise.resolve('')}
        partagerFichier={() => Promise.resolve({ ok: true, message: '' })}
        onOrientation={() => undefined}
        onImprimer={rien}
        onEnregistrerPdf={rien}
        onExterne={rien}
        onFermer={fermer}
      />
    ),
  },
  {
    cas: 'training title',
    nom: /^Certificat/,
    premier: 'Fermer',
    ouvrir: (fermer) => (
      <DialogueTitre
        titre={{
          type: 'certificat',
          apprenant: 'Awa Ngoma',
          module: 'Tickets',
          note: 16,
          dateReussite: '14/12/2026',
          dateDelivrance: '14/12/2026',
          reference: 'CERT-ATLX-MODULE1-0001',
        }}
        profil={PROFIL_PAR_DEFAUT}
        sorties={{
          creerPdfBase64: () => Promise.resolve(''),
          enregistrerFichier: () => Promise.resolve({ ok: true, message: '' }),
        }}
        onFermer={fermer}
        surMessage={() => undefined}
      />
    ),
  },
];

/** The screen behind: the opening button, a button after the dialog, and a listener of its own. */
function Ecran({ ouvrir, derriere }: { ouvrir: (fermer: () => void) => ReactNode; derriere: () => void }) {
  const [ouvert, setOuvert] = useState(false);
  return (
    <div onKeyDown={derriere}>
      <button type="button" onClick={() => setOuvert(true)}>
        Ouvrir
      </button>
      {ouvert && ouvrir(() => setOuvert(false))}
      <button type="button">Derrière</button>
    </div>
  );
}

describe.each(DIALOGUES)('the $cas dialog', ({ nom, premier, ouvrir }) => {
  it('takes the focus in and keeps Tab inside, both ways', async () => {
    const u = userEvent.setup();
    render(<Ecran ouvrir={ouvrir} derriere={() => undefined} />);
    await u.click(screen.getByRole('button', { name: 'Ouvrir' }));
    const dialogue = screen.getByRole('dialog', { name: nom });
    expect(document.activeElement).toBe(screen.getByRole('button', { name: premier }));
    for (let i = 0; i < 30; i++) {
      await u.tab();
      expect(dialogue.contains(document.activeElement)).toBe(true);
    }
    await u.tab({ shift: true });
    await u.tab({ shift: true });
    expect(dialogue.contains(document.activeElement)).toBe(true);
  });

  it('closes on Escape, which the screen behind never sees, and gives the focus back', async () => {
    const u = userEvent.setup();
    const derriere = vi.fn();
    const fenetre = vi.fn();
    window.addEventListener('keydown', fenetre);
    render(<Ecran ouvrir={ouvrir} derriere={derriere} />);
    await u.click(screen.getByRole('button', { name: 'Ouvrir' }));
    derriere.mockClear();
    fenetre.mockClear();
    await u.keyboard('{Escape}');
    window.removeEventListener('keydown', fenetre);
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(derriere).not.toHaveBeenCalled();
    expect(fenetre).not.toHaveBeenCalled();
    expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Ouvrir' }));
  });
});
