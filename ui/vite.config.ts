// The interface is built from ui/assets (entry page and static files) into ui/dist,
// which the desktop host embeds at build time and the team server serves to phones.
import { defineConfig } from 'vite';
import { fileURLToPath } from 'node:url';
import { definesApplication } from './versionProjet';

const ici = (chemin: string) => fileURLToPath(new URL(chemin, import.meta.url));

export default defineConfig({
  root: ici('./assets'),
  publicDir: ici('./assets/public'),
  base: '/',
  define: definesApplication(),
  build: {
    outDir: ici('./dist'),
    emptyOutDir: true,
    target: 'es2022',
    chunkSizeWarningLimit: 3000,
    // The host and the team server serve from memory; a few larger files beat many small ones.
    assetsInlineLimit: 0,
  },
  server: { fs: { allow: [ici('.')] } },
});
