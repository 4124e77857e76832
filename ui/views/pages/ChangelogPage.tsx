import { InfoPage } from './InfoPage.tsx';
import type { ViewId } from '../state/viewIds.ts';

interface Props {
  setView: (view: ViewId) => void;
}

interface Release {
  version: string;
  released: string;
  notes: readonly string[];
}

const RELEASES: readonly Release[] = [
  {
    version: '2.1.0',
    released: '10.24.2077',
    notes: [
      "REWORKED: Entire application UI to a new, unified 'Cinderwake UI' theme.",
      'ADDED: Front Page view to act as main menu and application entry point.',
      'INTEGRATED: News, Changelog, and Downloads pages into the main app flow.',
      "ADDED: 'Main Menu' button to editor toolbar for easy navigation.",
      'IMPROVED: Overall application flow and state management for a more cohesive experience.',
    ],
  },
  {
    version: '2.0.5',
    released: '10.23.2077',
    notes: [
      'Initial project setup using a modern dark theme.',
      'Scaffolded out Front Page, News, Changelog, and Downloads components.',
    ],
  },
  {
    version: '2.0.0',
    released: '10.20.2077',
    notes: [
      'INITIAL RELEASE of the KVX Novaro project.',
      'ADDED: React-based frontend with Atompunk/Cinderwake aesthetic.',
      'ADDED: Core dialogue tree editor functionality.',
      'ADDED: Google Gemini AI integration for dialogue suggestions.',
      "ADDED: '.npd' file import and parsing.",
    ],
  },
];

export function ChangelogPage({ setView }: Props) {
  return (
    <InfoPage title="Version Changelog" setView={setView}>
      {RELEASES.map((release) => (
        <div className="changelog-entry" key={release.version}>
          <h4 className="font-special-elite">Version {release.version}</h4>
          <p className="article-meta">RELEASED: {release.released}</p>
          <ul className="changelog-notes">
            {release.notes.map((note) => (
              <li key={note}>{note}</li>
            ))}
          </ul>
        </div>
      ))}
    </InfoPage>
  );
}
