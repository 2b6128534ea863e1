// The root's notice: the result of work that outlives the screen it started on (a CSV import
// left running, a conflict set aside or resolved), shown over whatever screen is open until the
// user closes it.
import { LigneMessage } from '../documents/reglages/LigneMessage';

export function AvisRacine({ message, fermer }: { message: string; fermer: () => void }) {
  return <LigneMessage message={message} fermer={fermer} classe="avis-racine" />;
}
