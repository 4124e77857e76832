import { automationBinary, requireBinary } from './binaries.ts';
import { makeTestHome, type TestHome, type TestHomeOptions } from './home.ts';
import { stopAll } from './processes.ts';
import { startRecordingProxy, type RecordingProxy } from './proxy.ts';
import { Session, startDriver, type Driver } from './webdriver.ts';
import { startXSession, type XSession } from './x11.ts';

/** The automation build in its own X session and home, driven through WebKitWebDriver. */
export interface AutomatedApp {
  readonly xsession: XSession;
  readonly home: TestHome;
  /** Present when started with `recordNetwork`: every connection the program tries lands here. */
  readonly proxy: RecordingProxy | undefined;
  readonly driver: Driver;
  readonly session: Session;
  /** Ends the session and stops everything that was started, whatever state it is in. */
  close(): Promise<void>;
}

export async function startAutomatedApp({
  apiKey,
  binary = automationBinary,
  recordNetwork = false,
  home: homeOptions = {},
  driverLauncher = [],
}: {
  apiKey: string;
  /** Another automation build than the one the window tests use (benches compare builds). */
  binary?: string;
  recordNetwork?: boolean;
  home?: TestHomeOptions;
  /** Runs the driver (and so the program); see startDriver. */
  driverLauncher?: readonly string[];
}): Promise<AutomatedApp> {
  requireBinary(binary);
  const home = makeTestHome(homeOptions);
  let xsession: XSession | undefined;
  let proxy: RecordingProxy | undefined;
  let driver: Driver | undefined;
  let session: Session | undefined;
  const close = async () => {
    await session?.close().catch(() => undefined);
    await driver?.close();
    await stopAll();
    await xsession?.close();
    await proxy?.close();
    home.remove();
  };
  try {
    xsession = await startXSession();
    if (recordNetwork) proxy = await startRecordingProxy();
    // The driver starts the program with its own environment: the key and a private home go there.
    driver = await startDriver(
      {
        ...xsession.env,
        ...home.env,
        ...proxy?.env,
        API_KEY: apiKey,
      },
      driverLauncher,
    );
    session = await Session.create(driver, binary, ['--automation']);
    return { xsession, home, proxy, driver, session, close };
  } catch (error) {
    await close();
    throw error;
  }
}
