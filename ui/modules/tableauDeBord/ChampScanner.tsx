// "Scanner ou saisir un code": a ticket or article code, typed or scanned, opens its record.
import { useState } from 'react';

export function ChampScanner(p: { readonly onCode: (code: string) => Promise<boolean> }) {
  const [valeur, setValeur] = useState('');
  async function valider() {
    if (valeur.trim() === '') return;
    if (await p.onCode(valeur)) setValeur('');
  }
  return (
    <form
      className="champ-scanner"
      role="search"
      onSubmit={(e) => {
        e.preventDefault();
        void valider();
      }}
    >
      <label htmlFor="tdb-code">Scanner ou saisir un code</label>
      <div className="champ-scanner-ligne">
        <input
          id="tdb-code"
          type="text"
          inputMode="text"
          autoComplete="off"
          spellCheck={false}
          placeholder="N° ticket ou code article"
          value={valeur}
          onChange={(e) => setValeur(e.target.value)}
        />
        <button type="submit" className="bouton">
          Ouvrir
        </button>
      </div>
    </form>
  );
}
