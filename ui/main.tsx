import './views/shell/theme.css';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { GenerativeServiceClient, readApiKey } from './ai/index.ts';
import { App } from './views/shell/App.tsx';
import { ServiceClientContext } from './views/shell/ServiceClientContext.ts';

const rootElement = document.getElementById('root');
if (rootElement === null) throw new Error('Could not find root element to mount to');

// The page's one service client, made before the first view is shown.
const serviceClient = new GenerativeServiceClient(readApiKey(globalThis));

createRoot(rootElement).render(
  <StrictMode>
    <ServiceClientContext value={serviceClient}>
      <App />
    </ServiceClientContext>
  </StrictMode>,
);
