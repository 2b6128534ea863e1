// The team screen of the principal: the server card, creating collaborators and their
// invitations, checking a code by hand, and the accounts with their access.
import { useEffect, useState, type FormEvent } from 'react';
import { Icone } from '../../commun/Icone';
import type { Compte } from '../../domain/compte';
import { trouverPays } from '../../domain/pays';
import type { ProfilStructure } from '../../domain/profilStructure';
import type { BaseTekvor } from '../../store/db';
import { lireComptes } from '../../store/comptes';
import type { EquipePrincipal } from '../principal/useEquipePrincipal';
import { BlocInvitation } from './BlocInvitation';
import { CarteServeur } from './CarteServeur';
import { FormulaireCollaborateur } from './FormulaireCollaborateur';
import { TableComptes } from './TableComptes';
import { SectionEchanges } from '../../echanges/SectionEchanges';
import './equipe.css';

interface Proprietes {
  db: BaseTekvor;
  equipe: EquipePrincipal;
  profil: ProfilStructure;
  nomProprietaire: string;
  utilisateur: string;
  /** A package changed the data: counts refreshed, collaborators told. */
  surDonneesModifiees: () => void;
  /** Saved after a change of accounts: the unlock screen lists them. */
  surComptesModifies?: () => void;
}

export function EcranEquipe({
  db,
  equipe,
  profil,
  nomProprietaire,
  utilisateur,
  surDonneesModifiees,
  surComptesModifies,
}: Proprietes) {
  const [comptes, setComptes] = useState<Compte[]>([]);
  const [nomWifi, setNomWifi] = useState('Wi-Fi Équipe');
  const [code, setCode] = useState('');
  const [versionLocale, setVersionLocale] = useState(0);

  useEffect(() => {
    let annule = false;
    lireComptes(db).then(
      (c) => !annule && setComptes(c),
      () => undefined,
    );
    return () => {
      annule = true;
    };
  }, [db, equipe.versionComptes, versionLocale]);

  const apresComptes = () => {
    setVersionLocale((v) => v + 1);
    surComptesModifies?.();
  };

  async function verifier(e: FormEvent) {
    e.preventDefault();
    const r = await equipe.verifier(code);
    if (r.ok) setCode('');
  }

  return (
    <section className="ecran equipe">
      <h1 className="titre-ecran">
        <Icone nom="equipe" /> Équipe & Wi-Fi local
      </h1>
      <CarteServeur equipe={equipe} />
      {equipe.message && (
        <p className="boite-info message-equipe" role="status">
          <span>{equipe.message}</span>
          <button type="button" className="bouton petit" onClick={() => equipe.setMessage('')}>
            Fermer
          </button>
        </p>
      )}
      <FormulaireCollaborateur
        indicatif={trouverPays(profil.paysCode).indicatif}
        nomWifi={nomWifi}
        setNomWifi={setNomWifi}
        creer={async (s) => {
          const r = await equipe.creer(s);
          if (r.ok) apresComptes();
          return r;
        }}
      />
      {equipe.invitationAffichee && (
        <BlocInvitation
          invitation={equipe.invitationAffichee}
          adresseEquipe={equipe.statut.actif && equipe.statut.url_base ? equipe.statut.url_base : null}
          activerPartage={() => void equipe.basculerServeur()}
          demarrageEnCours={equipe.basculeEnCours}
          whatsappParDefaut={profil.whatsappParDefaut}
          nomWifi={nomWifi}
          nomProprietaire={nomProprietaire}
          signaler={equipe.setMessage}
        />
      )}
      <form className="carte verification-code" onSubmit={(e) => void verifier(e)}>
        <h2>Vérifier un code d'invitation (15 minutes)</h2>
        <div className="rangee-boutons">
          <input
            aria-label="Code d'invitation à vérifier"
            inputMode="numeric"
            maxLength={6}
            placeholder="Code à 6 chiffres"
            value={code}
            onChange={(e) => setCode(e.target.value.replace(/\D/g, '').slice(0, 6))}
          />
          <button type="submit" className="bouton">
            Valider l'invitation
          </button>
        </div>
      </form>
      <section className="carte" aria-labelledby="titre-comptes">
        <h2 id="titre-comptes">Comptes de l'équipe</h2>
        <TableComptes
          comptes={comptes}
          inviter={(c) => void equipe.inviter(c)}
          basculer={(c) =>
            void equipe.basculerAcces(c).then((r) => {
              if (r.ok) apresComptes();
            })
          }
        />
      </section>
      <section className="carte" aria-labelledby="titre-paquets">
        <h2 id="titre-paquets">Synchronisation par fichier (.json)</h2>
        <SectionEchanges
          partie="synchro"
          db={db}
          utilisateur={utilisateur}
          profil={profil}
          surProfilRestaure={() => undefined}
          surDonneesModifiees={surDonneesModifiees}
          signaler={equipe.setMessage}
        />
      </section>
    </section>
  );
}
