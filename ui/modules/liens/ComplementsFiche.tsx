// What the record view of a ticket shows beyond its own fields: the parts fitted on it, the
// payments received on it and the client's signature. Other modules' record views show nothing more.
import type { DefinitionModule, Enregistrement } from '../../domain/definition';
import { TABLE_TICKETS } from '../../domain/liens/pieces';
import { useDonnees } from '../../donnees/ContexteDonnees';
import { SectionPaiements } from './paiements/SectionPaiements';
import { SectionPieces } from './pieces/SectionPieces';
import { SectionSignature } from './signature/SectionSignature';
import './liens.css';

interface ProprietesComplements {
  readonly definition: DefinitionModule;
  readonly enregistrement: Enregistrement;
  readonly devise: string;
  readonly peutEcrire: boolean;
  readonly signaler: (message: string) => void;
  readonly maintenant: () => Date;
}

export function ComplementsFiche(p: ProprietesComplements) {
  const acces = useDonnees();
  if (p.definition.table !== TABLE_TICKETS) return null;
  return (
    <>
      <SectionPieces
        acces={acces}
        ticket={p.enregistrement}
        devise={p.devise}
        peutEcrire={p.peutEcrire}
        signaler={p.signaler}
      />
      <SectionPaiements
        acces={acces}
        defTickets={p.definition}
        ticket={p.enregistrement}
        devise={p.devise}
        peutEcrire={p.peutEcrire}
        signaler={p.signaler}
        maintenant={p.maintenant}
      />
      <SectionSignature
        acces={acces}
        ticket={p.enregistrement}
        peutEcrire={p.peutEcrire}
        signaler={p.signaler}
      />
    </>
  );
}
