import { createContext } from 'react';
import type { GenerativeServiceClient } from '../../ai/index.ts';

/** The page's one generative-service client; null only where no client was provided. */
export const ServiceClientContext = createContext<GenerativeServiceClient | null>(null);
