// The header of the gates (set-up, unlock, join): logo and name, no buttons.
import { TitreApplication } from './TitreApplication';

export function EnteteMinimal({ modeTelephone }: { modeTelephone: boolean }) {
  return (
    <header className="entete entete-minimal">
      <div className="entete-marque">
        <img src="/medias/logos/logo-atelix-hdr.svg" alt="" className="logo-entete" />
        <TitreApplication modeTelephone={modeTelephone} />
      </div>
    </header>
  );
}
