import { InfoPage } from './InfoPage.tsx';
import type { ViewId } from '../state/viewIds.ts';

interface Props {
  setView: (view: ViewId) => void;
}

interface Download {
  name: string;
  size: string;
  description: string;
}

const DOWNLOADS: readonly Download[] = [
  {
    name: 'KVX_Novaro_Manual.txt',
    size: '15KB',
    description: 'The official user manual. A must-read for all new Overseers.',
  },
  {
    name: 'Sample_Dialogue_Pack.zip',
    size: '1.2MB',
    description:
      'A collection of .npd files to demonstrate various branching narrative techniques.',
  },
  {
    name: 'KVX_Standalone_v2.exe',
    size: 'N/A',
    description: 'STATUS: In Development. A future offline version of the editor for desktop use.',
  },
  {
    name: 'Terminal_Theme_Pack.zip',
    size: '87KB',
    description: 'Additional color schemes for the terminal interface. (Requires KVX v2.1+)',
  },
];

export function DownloadsPage({ setView }: Props) {
  return (
    <InfoPage title="Downloads" setView={setView}>
      <p className="page-intro">
        The following files are available for authorized Termak Industries personnel.
      </p>
      <div className="downloads-table">
        <div className="downloads-header">
          <div>FILENAME</div>
          <div>SIZE</div>
          <div>DESCRIPTION</div>
        </div>
        <div className="downloads-body">
          {DOWNLOADS.map((download) => (
            <div className="downloads-row" key={download.name}>
              {/* The archive is not served by this terminal: the name is shown, nothing happens. */}
              <button type="button" className="menu-button-sm">
                {download.name}
              </button>
              <div>{download.size}</div>
              <div className="download-description">{download.description}</div>
            </div>
          ))}
        </div>
      </div>
    </InfoPage>
  );
}
