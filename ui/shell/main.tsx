// Entry point of the interface: opens the store, then draws the application root.
import { createRoot } from 'react-dom/client';
import { Racine } from './Racine';

const conteneur = document.getElementById('root');
if (conteneur) createRoot(conteneur).render(<Racine />);
