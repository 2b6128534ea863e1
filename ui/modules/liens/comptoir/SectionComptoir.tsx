// What the counter prints from a record view: "Reçu" on a ticket or a cash operation, "Étiquette"
// on a ticket or a stock article. Other modules' record views show nothing here.
import { useState } from 'react';
import type { DefinitionModule, Enregistrement } from '../../../domain/definition';
import type { ProfilStructure } from '../../../domain/profilStructure';
import { CLE_TICKET, TABLE_CAISSE } from '../../../domain/liens/paiements';
import { TABLE_ARTICLES, TABLE_TICKETS } from '../../../domain/liens/pieces';
import { MODULES } from '../../../domain/definitions';
import { etiquetteArticle, etiquetteTicket } from '../../../documents/etiquettes/contenuEtiquette';
import { contenuRecuCaisse, contenuRecuTicket } from '../../../documents/recus/contenuRecu';
import { logoNoirEtBlanc } from '../../../documents/recus/logoNoirEtBlanc';
import { largeurRecu } from '../../../documents/recus/reglageRecu';
import { useDonnees } from '../../../donnees/ContexteDonnees';
import type { ServicesModule } from '../../ecran/servicesModule';
import { DialogueEtiquette } from './DialogueEtiquette';
import { DialogueRecu } from './DialogueRecu';
import { sortiesComptoir } from './sortiesComptoir';
import './comptoir.css';

interface Proprietes {
  readonly definition: DefinitionModule;
  readonly enregistrement: Enregistrement;
  readonly structure: ProfilStructure;
  readonly devise: string;
  /** The signed-in account's name, printed as who served. */
  readonly servePar: string;
  readonly services: Pick<ServicesModule, 'enregistrerFichier' | 'imprimer' | 'maintenant'>;
  readonly signaler: (message: string) => void;
}

const DEF_TICKETS = MODULES.find((m) => m.table === TABLE_TICKETS)!;

export function SectionComptoir(p: Proprietes) {
  const acces = useDonnees();
  const [ouvert, setOuvert] = useState<'recu' | 'etiquette' | null>(null);
  const table = p.definition.table;
  const recu = table === TABLE_TICKETS || table === TABLE_CAISSE;
  const etiquette = table === TABLE_TICKETS || table === TABLE_ARTICLES;
  if (!recu && !etiquette) return null;
  const e = p.enregistrement;
  const numero = String((table === TABLE_CAISSE ? e.numero_piece : e.numero_ticket) ?? '');
  const sorties = sortiesComptoir(p.services);

  async function preparerRecu() {
    const ctx = {
      structure: p.structure,
      devise: p.devise,
      servePar: p.servePar,
      maintenant: p.services.maintenant(),
      logo: await logoNoirEtBlanc(p.structure),
    };
    if (table === TABLE_TICKETS) return contenuRecuTicket(DEF_TICKETS, e, ctx);
    const idTicket = typeof e[CLE_TICKET] === 'string' ? e[CLE_TICKET] : '';
    let numeroTicket = '';
    if (idTicket !== '' && acces.lireParIds) {
      const { trouves } = await acces.lireParIds(TABLE_TICKETS, [idTicket]).catch(() => ({ trouves: [] }));
      numeroTicket = String(trouves[0]?.numero_ticket ?? '');
    }
    return contenuRecuCaisse(e, numeroTicket, ctx);
  }

  return (
    <section className="section-liee section-comptoir" aria-label="Comptoir">
      <div className="rangee-boutons">
        {recu && (
          <button type="button" className="bouton" onClick={() => setOuvert('recu')}>
            Reçu
          </button>
        )}
        {etiquette && (
          <button type="button" className="bouton" onClick={() => setOuvert('etiquette')}>
            Étiquette
          </button>
        )}
      </div>
      {ouvert === 'recu' && (
        <DialogueRecu
          preparer={preparerRecu}
          numero={numero}
          largeur={largeurRecu(p.structure)}
          sorties={sorties}
          maintenant={p.services.maintenant}
          signaler={p.signaler}
          onFermer={() => setOuvert(null)}
        />
      )}
      {ouvert === 'etiquette' && (
        <DialogueEtiquette
          contenu={table === TABLE_TICKETS ? etiquetteTicket(e) : etiquetteArticle(e)}
          sorties={sorties}
          maintenant={p.services.maintenant}
          signaler={p.signaler}
          onFermer={() => setOuvert(null)}
        />
      )}
    </section>
  );
}
