// The offline help: a start-up tab and one tab per module, generated from the module definitions.
import { useState } from 'react';
import type { DefinitionModule } from '../domain/definition';
import { MODULES } from '../domain/definitions';
import { Icone } from '../commun/Icone';
import { NOM_APPLICATION } from '../domain/application';

/** Labels listed as required: the required fields, or the first four when none is required. */
export function champsObligatoiresAide(def: DefinitionModule): string[] {
  const obligatoires = def.champs.filter((c) => c.obligatoire);
  return (obligatoires.length > 0 ? obligatoires : def.champs.slice(0, 4)).map((c) => c.libelle);
}

export function documentAide(def: DefinitionModule): string {
  return def.documents[0]?.nom ?? 'Document A4';
}

interface Proprietes {
  ouvrirModule: (id: string) => void;
  ouvrirFormation: () => void;
  modules?: readonly DefinitionModule[];
}

export function Aide({ ouvrirModule, ouvrirFormation, modules = MODULES }: Proprietes) {
  const [onglet, setOnglet] = useState('demarrage');
  const def = modules.find((m) => m.id === onglet);
  return (
    <section className="ecran aide">
      <div className="entete-ecran">
        <div>
          <h1 className="titre-ecran">Aide interactive hors ligne — {NOM_APPLICATION}</h1>
          <p className="texte-doux">Guide pas-à-pas disponible sans Internet</p>
        </div>
        <button type="button" className="bouton principal" onClick={ouvrirFormation}>
          <Icone nom="formation" /> Ouvrir la Formation
        </button>
      </div>
      <div className="onglets" role="tablist" aria-label="Rubriques de l'aide">
        <button
          type="button"
          role="tab"
          aria-selected={onglet === 'demarrage'}
          onClick={() => setOnglet('demarrage')}
        >
          <Icone nom="demarrage" /> Prise en main
        </button>
        {modules.map((m) => (
          <button
            key={m.id}
            type="button"
            role="tab"
            aria-selected={onglet === m.id}
            onClick={() => setOnglet(m.id)}
          >
            <Icone nom={m.icone} /> {m.nomCourt ?? m.nom}
          </button>
        ))}
      </div>
      <div role="tabpanel" className="panneau-aide">
        {!def ? (
          <>
            <article className="carte">
              <h2>1. Travail 100 % hors ligne et données locales</h2>
              <p>
                Toutes vos données sont enregistrées directement sur votre appareil. Aucune connexion Internet
                n'est requise pour saisir, rechercher, filtrer, imprimer ou exporter vos documents PDF et CSV.
              </p>
            </article>
            <article className="carte">
              <h2>2. Sauvegardes chiffrées et sécurité</h2>
              <p>
                Dans <strong>Paramètres</strong>, exportez régulièrement une sauvegarde chiffrée AES-256-GCM
                protégée par votre phrase secrète. Verrouillez votre session en un clic avec le bouton cadenas
                dans la barre supérieure.
              </p>
            </article>
          </>
        ) : (
          <article className="carte">
            <h2>Module : {def.nom}</h2>
            <p>
              Objet géré : <strong>{def.objetCentral}</strong> · Document associé :{' '}
              <strong>{documentAide(def)}</strong>.
            </p>
            <ol className="etapes-aide">
              <li>
                Touchez le bouton carré « + » en haut à droite de la liste pour ouvrir le formulaire de
                création.
              </li>
              <li>Renseignez les champs obligatoires : {champsObligatoiresAide(def).join(', ')}.</li>
              <li>
                Cliquez sur <strong>Ouvrir</strong> sur n'importe quelle ligne pour consulter la fiche
                complète, modifier, partager sur WhatsApp, afficher l'<strong>Aperçu A4</strong>,{' '}
                <strong>Imprimer</strong> ou <strong>Exporter en PDF</strong>.
              </li>
              <li>
                Utilisez <strong>Fiche vierge</strong> pour imprimer un relevé papier à remplir sur le terrain
                puis reporter sans doublon, ou <strong>CSV</strong> pour exporter / importer vos tableaux.
              </li>
            </ol>
            <button type="button" className="bouton principal" onClick={() => ouvrirModule(def.id)}>
              <Icone nom={def.icone} /> Ouvrir {def.nom}
            </button>
          </article>
        )}
      </div>
    </section>
  );
}
