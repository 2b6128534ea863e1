// The root's notice: the result of work that outlives the screen it started on (a CSV import
// left running, a conflict set aside or resolved), shown over whatever screen is open until the
// user closes it.
export function AvisRacine({ message, fermer }: { message: string; fermer: () => void }) {
  if (!message) return null;
  return (
    <p className="boite-info avis-racine" role="status">
      <span>{message}</span>
      <button type="button" className="bouton petit" onClick={fermer}>
        Fermer
      </button>
    </p>
  );
}
