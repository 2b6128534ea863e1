// @vitest-environment jsdom
import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { NombreSaisi } from '../../domain/nombres';
import { ChampNombre } from './ChampNombre';

afterEach(cleanup);

function Formulaire({
  initiale,
  surChangement,
}: {
  initiale: NombreSaisi;
  surChangement: (v: NombreSaisi) => void;
}) {
  const [valeur, setValeur] = useState<NombreSaisi>(initiale);
  return (
    <>
      <label htmlFor="montant">Montant reçu</label>
      <ChampNombre
        id="montant"
        placeholder="Ex. 25 000"
        valeur={valeur}
        onChange={(v) => {
          setValeur(v);
          surChangement(v);
        }}
      />
      <button type="button">Suivant</button>
    </>
  );
}

function monter(initiale: NombreSaisi = '') {
  const surChangement = vi.fn();
  const user = userEvent.setup();
  render(<Formulaire initiale={initiale} surChangement={surChangement} />);
  return {
    user,
    surChangement,
    saisie: screen.getByRole('textbox', { name: 'Montant reçu' }) as HTMLInputElement,
  };
}

describe('the number input', () => {
  // Typing spaces, letters, Tab and clicks are driven with real key events in the browser suite:
  // the caret they move is not simulated faithfully here.
  it('reads 1500, raw while focused and grouped after', async () => {
    const { user, saisie, surChangement } = monter();
    await user.type(saisie, '1500');
    expect(surChangement).toHaveBeenLastCalledWith(1500);
    expect(saisie.value).toBe('1500');
    await user.tab();
    expect(saisie.value).toBe('1 500');
    await user.click(saisie);
    expect(saisie.value).toBe('1500');
  });

  it('takes a pasted amount with spaces', async () => {
    const { user, saisie, surChangement } = monter();
    await user.click(saisie);
    await user.paste('25\u00A0000 FCFA');
    expect(surChangement).toHaveBeenLastCalledWith(25000);
    await user.tab();
    expect(saisie.value).toBe('25 000');
  });

  it('keeps a typed minus sign on screen while the value is still empty', async () => {
    const { user, saisie, surChangement } = monter();
    await user.type(saisie, '-');
    expect(surChangement).toHaveBeenLastCalledWith('');
    expect(saisie.value).toBe('-');
    await user.type(saisie, '500');
    expect(surChangement).toHaveBeenLastCalledWith(-500);
    await user.tab();
    expect(saisie.value).toBe('-500');
  });

  it('shows a stored value grouped, with the numeric keyboard and no currency', () => {
    const { saisie } = monter(1234567);
    expect(saisie.value).toBe('1 234 567');
    expect(saisie.getAttribute('inputmode')).toBe('numeric');
    expect(saisie.getAttribute('placeholder')).toBe('Ex. 25 000');
  });

  it('passes focus changes on to the form', async () => {
    const onFocus = vi.fn();
    const onBlur = vi.fn();
    const user = userEvent.setup();
    render(
      <ChampNombre aria-label="Quantité" valeur={3} onChange={vi.fn()} onFocus={onFocus} onBlur={onBlur} />,
    );
    await user.click(screen.getByRole('textbox', { name: 'Quantité' }));
    await user.tab();
    expect(onFocus).toHaveBeenCalledTimes(1);
    expect(onBlur).toHaveBeenCalledTimes(1);
  });
});
