// Says that training mode is on, with the way back to real data.
export function BanniereFormation({ quitter }: { quitter: () => void }) {
  return (
    <div className="banniere banniere-formation" role="status">
      <span>Mode formation — Données fictives isolées</span>
      <button type="button" className="bouton petit" onClick={quitter}>
        Revenir au mode opérationnel
      </button>
    </div>
  );
}
