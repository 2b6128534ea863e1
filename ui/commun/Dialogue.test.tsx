// @vitest-environment jsdom
import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { Dialogue } from './Dialogue';

afterEach(cleanup);

/** A screen with buttons before and after the dialog, as the module screen has behind it. */
function Ecran({ fermer }: { fermer?: () => void }) {
  const [ouvert, setOuvert] = useState(false);
  const [dessus, setDessus] = useState(false);
  return (
    <>
      <button type="button" onClick={() => setOuvert(true)}>
        Ouvrir
      </button>
      {ouvert && (
        <Dialogue
          nom="Essai"
          fermer={() => {
            fermer?.();
            setOuvert(false);
          }}
        >
          <button type="button">Premier</button>
          <input aria-label="Saisie" />
          <button type="button" disabled>
            Inactif
          </button>
          <button type="button" onClick={() => setDessus(true)}>
            Dernier
          </button>
          {dessus && (
            <Dialogue nom="Par-dessus">
              <button type="button">Dessus</button>
            </Dialogue>
          )}
        </Dialogue>
      )}
      <button type="button">Derrière</button>
    </>
  );
}

describe('the one dialog', () => {
  it('names itself, takes the focus in, keeps Tab inside both ways and gives the focus back', async () => {
    const u = userEvent.setup();
    render(<Ecran />);
    await u.click(screen.getByRole('button', { name: 'Ouvrir' }));
    expect(screen.getByRole('dialog', { name: 'Essai' })).toBeTruthy();
    expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Premier' }));
    const vus: string[] = [];
    for (let i = 0; i < 4; i++) {
      await u.tab();
      vus.push(
        (document.activeElement as HTMLElement).getAttribute('aria-label') ??
          document.activeElement!.textContent!,
      );
    }
    expect(vus).toEqual(['Saisie', 'Dernier', 'Premier', 'Saisie']);
    await u.tab({ shift: true });
    await u.tab({ shift: true });
    expect(document.activeElement?.textContent).toBe('Dernier');
    await u.keyboard('{Escape}');
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Ouvrir' }));
  });

  it('keeps Escape from the page and answers it from the top dialog only', async () => {
    const u = userEvent.setup();
    const fermer = vi.fn();
    const page = vi.fn();
    window.addEventListener('keydown', page);
    try {
      render(<Ecran fermer={fermer} />);
      await u.click(screen.getByRole('button', { name: 'Ouvrir' }));
      await u.click(screen.getByRole('button', { name: 'Dernier' }));
      expect(document.activeElement?.textContent).toBe('Dessus');
      // The dialog on top has no way out (a job runs): Escape does nothing, below it or behind.
      await u.keyboard('{Escape}');
      expect(fermer).not.toHaveBeenCalled();
      expect(screen.getByRole('dialog', { name: 'Essai' })).toBeTruthy();
      expect(page).not.toHaveBeenCalledWith(expect.objectContaining({ key: 'Escape' }));
    } finally {
      window.removeEventListener('keydown', page);
    }
  });
});
