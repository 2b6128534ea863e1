// "Créer un collaborateur & générer son invitation (15 min)". The name, identifier, password and
// PIN are cleared after a creation; the WhatsApp number and the Wi-Fi name stay.
import { useState, type FormEvent } from 'react';
import type { SaisieCollaborateur } from '../../domain/collaborateur';
import { ROLE_COLLABORATEUR_INITIAL, ROLES_COLLABORATEUR } from '../../domain/roles';

interface Proprietes {
  indicatif: string;
  nomWifi: string;
  setNomWifi: (n: string) => void;
  creer: (s: SaisieCollaborateur) => Promise<{ ok: boolean }>;
}

const chiffres = (v: string) => v.replace(/\D/g, '').slice(0, 6);

export function FormulaireCollaborateur({ indicatif, nomWifi, setNomWifi, creer }: Proprietes) {
  const [nomComplet, setNomComplet] = useState('');
  const [identifiant, setIdentifiant] = useState('');
  const [motDePasse, setMotDePasse] = useState('');
  const [pin, setPin] = useState('');
  const [role, setRole] = useState<string>(ROLE_COLLABORATEUR_INITIAL);
  const [telephone, setTelephone] = useState(`${indicatif} `);
  const [enCours, setEnCours] = useState(false);

  async function soumettre(e: FormEvent) {
    e.preventDefault();
    if (enCours) return;
    setEnCours(true);
    try {
      const r = await creer({ nomComplet, identifiant, motDePasse, pin, role, telephoneWhatsapp: telephone });
      if (r.ok) {
        setNomComplet('');
        setIdentifiant('');
        setMotDePasse('');
        setPin('');
      }
    } finally {
      setEnCours(false);
    }
  }

  return (
    <form className="carte formulaire-collaborateur" onSubmit={(e) => void soumettre(e)}>
      <h2>Créer un collaborateur & générer son invitation (15 min)</h2>
      <div className="grille-equipe">
        <label className="champ">
          <span className="libelle">Nom complet *</span>
          <input value={nomComplet} onChange={(e) => setNomComplet(e.target.value)} autoComplete="off" />
        </label>
        <label className="champ">
          <span className="libelle">Identifiant *</span>
          <input value={identifiant} onChange={(e) => setIdentifiant(e.target.value)} autoComplete="off" />
        </label>
        <label className="champ">
          <span className="libelle">Mot de passe *</span>
          <input
            type="password"
            value={motDePasse}
            placeholder="6 caractères min."
            autoComplete="new-password"
            onChange={(e) => setMotDePasse(e.target.value)}
          />
        </label>
        <label className="champ">
          <span className="libelle">PIN (6 chiffres) *</span>
          <input
            type="password"
            inputMode="numeric"
            value={pin}
            autoComplete="off"
            onChange={(e) => setPin(chiffres(e.target.value))}
          />
        </label>
        <label className="champ">
          <span className="libelle">Rôle</span>
          <select value={role} onChange={(e) => setRole(e.target.value)}>
            {ROLES_COLLABORATEUR.map((r) => (
              <option key={r.role} value={r.role}>
                {r.libelle}
              </option>
            ))}
          </select>
        </label>
        <label className="champ">
          <span className="libelle">N° WhatsApp</span>
          <input type="tel" value={telephone} onChange={(e) => setTelephone(e.target.value)} />
        </label>
        <label className="champ">
          <span className="libelle">Nom Wi-Fi</span>
          <input value={nomWifi} onChange={(e) => setNomWifi(e.target.value)} />
        </label>
      </div>
      <div className="rangee-boutons">
        <button type="submit" className="bouton principal" disabled={enCours}>
          Créer collaborateur & invitation 15 min
        </button>
      </div>
    </form>
  );
}
