// The business identity printed on every A4 document. Edits stay in memory until the button
// saves the whole profile.
import { ChoixPays } from '../../commun/ChoixPays';
import type { ProfilStructure } from '../../domain/profilStructure';
import { changerPays } from './mentionsPays';

interface Proprietes {
  profil: ProfilStructure;
  modifier: (p: ProfilStructure) => void;
  enregistrer: () => void;
}

export function SectionIdentite({ profil, modifier, enregistrer }: Proprietes) {
  const texte = (cle: keyof ProfilStructure, libelle: string) => (
    <label className="champ">
      <span className="libelle">{libelle}</span>
      <input
        type="text"
        value={String(profil[cle] ?? '')}
        onChange={(e) => modifier({ ...profil, [cle]: e.target.value })}
      />
    </label>
  );
  return (
    <section id="reglages-identite" className="carte section-reglages" aria-labelledby="titre-identite">
      <h2 id="titre-identite" tabIndex={-1}>
        Identité de votre entreprise et documents A4
      </h2>
      <div className="grille-identite">
        {texte('nomOrganisme', 'Entreprise *')}
        <ChoixPays
          libelle="Pays & devise"
          valeur={profil.paysCode}
          changer={(code) => modifier(changerPays(profil, code))}
        />
        {texte('villeSignature', 'Ville signature')}
        {texte('signataireFonction', 'Fonction')}
        {texte('signataireNom', 'Signataire')}
      </div>
      <label className="champ">
        <span className="libelle">Mentions en-tête A4</span>
        <textarea
          rows={3}
          value={profil.mentionsDroite}
          onChange={(e) => modifier({ ...profil, mentionsDroite: e.target.value })}
        />
      </label>
      <div className="rangee-boutons">
        <button type="button" className="bouton principal" onClick={enregistrer}>
          Enregistrer l'identité
        </button>
      </div>
    </section>
  );
}
