import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';

// The page lives in ui/; the host embeds whatever lands in dist/.
// KVX_DIST lets a test run build into a private folder.
export default defineConfig({
  root: 'ui',
  base: '/',
  plugins: [react()],
  build: {
    outDir: process.env.KVX_DIST ?? '../dist',
    emptyOutDir: true,
    assetsDir: 'assets',
    modulePreload: false,
  },
  server: { port: 5173, strictPort: true },
});
