// The Win32 + WebView2 backend of runWebWindow.

#include "../../lib/windows_text.hpp"
#include "../web_window.hpp"
#include "close_guard.hpp"
#include "com_callback.hpp"
#include "data_folder.hpp"
#include "environment_options.hpp"
#include "main_window.hpp"
#include "web_view_parts.hpp"
#include "webview2_rules.hpp"

#include <WebView2.h>
#include <knownfolders.h>
#include <optional>
#include <shlobj.h>

namespace kvx::platform {
namespace {

using namespace webview2;

using CreateEnvironment =
    HRESULT(STDAPICALLTYPE*)(PCWSTR, PCWSTR, ICoreWebView2EnvironmentOptions*,
                             ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler*);

// WebView2Loader.dll is loaded at run time from the program's own folder, so that a missing DLL
// ends in the one stderr line instead of the system's loader dialog.
Result<CreateEnvironment> loadLoader() {
    const std::wstring name = wideFromUtf8(kvx::webview2::kLoaderFileName);
    HMODULE loader = LoadLibraryExW(name.c_str(), nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR);
    if (loader == nullptr)
        return Failure{kvx::webview2::missingLoaderReason(GetLastError())};
    // The module handle is not freed, because the returned function pointer is valid only while
    // the DLL stays loaded.
    auto create = reinterpret_cast<CreateEnvironment>(
        reinterpret_cast<void*>(GetProcAddress(loader, "CreateCoreWebView2EnvironmentWithOptions")));
    if (create == nullptr)
        return Failure{kvx::webview2::missingLoaderReason(GetLastError())};
    return create;
}

std::filesystem::path downloadsFolder() {
    PWSTR path = nullptr;
    std::filesystem::path folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Downloads, KF_FLAG_DEFAULT, nullptr, &path)))
        folder = path;
    // The path must be freed even when the call failed, and CoTaskMemFree accepts null. After a
    // failure the returned folder is empty.
    CoTaskMemFree(path);
    return folder;
}

// Everything one run holds. It lives on the stack of runWebWindow, and the callbacks reach it by
// reference, so it must last until the message loop has ended and the controller is closed. The
// view is referenced from `view`, `downloads` and `closing`; letting go of it means resetting all
// three.
struct Session {
    explicit Session(const WebWindowSpec& windowSpec) : spec(windowSpec) {}

    const WebWindowSpec& spec;
    HWND window = nullptr;
    ComPtr<ICoreWebView2Environment> environment;
    ComPtr<ICoreWebView2Controller> controller;
    ComPtr<ICoreWebView2> view;
    DownloadsState downloads;
    PageFaultRecoveryState pageFaults;
    CloseGuardState closing;
    HWND plainMessage = nullptr; // in place of the view once the page failed too often
    std::optional<Failure> failure;

    // Closes the view for good and shows the plain message in its place, so nothing keeps running.
    void giveUpOnPage() {
        // Close comes while the controller is still held; the references go afterwards. With the
        // controller null, the resize and focus callbacks leave the view alone and
        // onCloseRequested no longer finds a page to ask.
        if (controller)
            controller->Close();
        view.Reset();
        downloads.view.Reset();
        closing.view.Reset();
        controller.Reset();
        if (plainMessage == nullptr)
            plainMessage = showPlainMessage(window, pageFaultMessage());
    }

    // Ends the run with `reason` as the start-up failure line.
    void fail(std::string reason) {
        // The first reason wins, so a later failure cannot hide the cause. Destroying the window
        // posts the quit message, the loop ends, and runWebWindow returns this failure.
        if (!failure)
            failure = Failure{std::move(reason)};
        if (window != nullptr)
            DestroyWindow(window);
    }
};

// Runs before the first navigation, so that the start page already meets every setting and
// handler. Settings are best effort: an interface that the runtime does not offer is passed over.
// The handlers are required, and the first failing result ends the set-up.
HRESULT configureView(Session& session) {
    const WebWindowSpec& spec = session.spec;
    ComPtr<ICoreWebView2Settings> settings;
    if (SUCCEEDED(session.view->get_Settings(&settings))) {
        settings->put_IsZoomControlEnabled(FALSE);
#ifdef NDEBUG
        // Release: no dev tools, no engine context menu (it offers Reload, which throws the
        // document away; text fields lose cut/copy/paste entries with it, the keys still work),
        // and no browser keys (F5, Ctrl+R reload; Alt+Left goes back).
        settings->put_AreDevToolsEnabled(FALSE);
        settings->put_AreDefaultContextMenusEnabled(FALSE);
        ComPtr<ICoreWebView2Settings3> settings3;
        if (SUCCEEDED(settings->QueryInterface(IID_ICoreWebView2Settings3, &settings3)))
            settings3->put_AreBrowserAcceleratorKeysEnabled(FALSE);
#endif
    }
    // Dropped files are the shell's: they never reach the page.
    ComPtr<ICoreWebView2Controller4> controller4;
    if (SUCCEEDED(session.controller->QueryInterface(IID_ICoreWebView2Controller4, &controller4)))
        controller4->put_AllowExternalDrop(FALSE);

    // Each step runs only if the one before succeeded, so `result` ends up as the first failure or
    // as the last step's success.
    HRESULT result = serveAppScheme(session.view.Get(), session.environment.Get(), spec);
    if (SUCCEEDED(result))
        result = guardNavigation(session.view.Get(), spec);
    if (SUCCEEDED(result))
        result = saveDownloadsToDownloadFolder(session.view.Get(), session.downloads, spec);
    if (SUCCEEDED(result))
        result = reloadAfterPageFaults(session.view.Get(), session.pageFaults);
    if (SUCCEEDED(result))
        result = hearCloseAnswers(session.view.Get(), session.closing, spec);
    // No completion handler is passed, so only a failure to start the registration shows up in the
    // result.
    if (SUCCEEDED(result) && !spec.documentStartScript.empty())
        result = session.view->AddScriptToExecuteOnDocumentCreated(
            wideFromUtf8(kvx::webview2::ownOriginOnlyScript(spec.documentStartScript, spec.origin)).c_str(),
            nullptr);
    return result;
}

HRESULT onControllerCreated(Session& session, HRESULT created, ICoreWebView2Controller* controller) {
    // The failure travels through session.fail; the S_OK only tells WebView2 that the callback was
    // handled.
    if (FAILED(created) || controller == nullptr) {
        session.fail(kvx::webview2::environmentFailureReason(std::uint32_t(created)));
        return S_OK;
    }
    // The argument is borrowed for the length of this call. Assigning it to the ComPtr adds the
    // reference that keeps the controller alive.
    session.controller = controller;
    session.controller->get_CoreWebView2(&session.view);
    // The window was shown before the controller existed, so its earlier size messages reached no
    // view. The first bounds are therefore set here; later ones come from the `resized` callback.
    RECT client{};
    GetClientRect(session.window, &client);
    session.controller->put_Bounds(client);
    if (const HRESULT configured = configureView(session); FAILED(configured)) {
        session.fail(kvx::webview2::environmentFailureReason(std::uint32_t(configured)));
        return S_OK;
    }
    session.view->Navigate(wideFromUtf8(session.spec.startUrl).c_str());
    // The window may have received the focus before there was a controller to pass it to, so it is
    // handed on here.
    session.controller->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
    return S_OK;
}

HRESULT onEnvironmentCreated(Session& session, HRESULT created, ICoreWebView2Environment* environment) {
    if (FAILED(created) || environment == nullptr) {
        session.fail(kvx::webview2::environmentFailureReason(std::uint32_t(created)));
        return S_OK;
    }
    session.environment = environment;
    // The window was created hidden and appears only now, so a failure to make the environment
    // ends the run before anything is shown.
    ShowWindow(session.window, SW_SHOWDEFAULT);
    UpdateWindow(session.window);
    auto controllerCreated = [&session](HRESULT result, ICoreWebView2Controller* controller) {
        return onControllerCreated(session, result, controller);
    };
    // This only starts the work; onControllerCreated is called later from the message loop. The
    // temporary ComPtr is gone after this statement, and the reference WebView2 takes keeps the
    // handler alive until then.
    const HRESULT started = environment->CreateCoreWebView2Controller(
        session.window, callback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
                            IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, controllerCreated)
                            .Get());
    if (FAILED(started))
        session.fail(kvx::webview2::environmentFailureReason(std::uint32_t(started)));
    return S_OK;
}

// WebView2 needs a single-threaded apartment with a message loop. CoInitializeEx also succeeds
// with S_FALSE when the thread is already initialised, and that call must be balanced too, hence
// SUCCEEDED and not a comparison with S_OK.
struct ComApartment {
    HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ~ComApartment() {
        if (SUCCEEDED(result))
            CoUninitialize();
    }
};

} // namespace

Status runWebWindow(const WebWindowSpec& spec) {
    // Must come before the first window is created, as the awareness can no longer be changed
    // afterwards. createMainWindow relies on it for the window's real DPI.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    // Declared ahead of `session`, so it is destroyed after it: the COM references are released
    // before CoUninitialize runs.
    const ComApartment apartment;
    if (FAILED(apartment.result))
        return Failure{"cannot start COM: " + systemMessage(DWORD(apartment.result))};
    // Loading comes before the window and the data folder exist, so a missing DLL returns with
    // neither to clean up.
    const auto create = loadLoader();
    if (!create)
        return create.failure();

    Session session{spec};
    MainWindowEvents events{
        .resized =
            [&session](const RECT& client) {
                // Before the controller exists neither branch applies; after giveUpOnPage only the
                // plain message is left to place.
                if (session.controller)
                    session.controller->put_Bounds(client);
                if (session.plainMessage != nullptr)
                    placePlainMessage(session.plainMessage, client);
            },
        .focused =
            [&session] {
                if (session.controller)
                    session.controller->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
            },
        .pageGaveUp = [&session] { session.giveUpOnPage(); },
        // Asks the page first; before the view exists, or once it was given up, closes at once.
        .closeRequested =
            [&session] { return onCloseRequested(session.closing, !session.pageFaults.gaveUp); },
        .closeAnswerTimedOut = [&session] { onCloseAnswerTimedOut(session.closing); },
    };
    const auto window = createMainWindow(spec, events);
    if (!window)
        return window.failure();
    // The handle has to be in both states before the view is configured, since the handlers
    // registered there lead to messages posted to it.
    session.window = window.value();
    session.pageFaults.programName = spec.programName;
    session.pageFaults.window = session.window;
    session.closing.window = session.window;
    session.downloads.folder = downloadsFolder();

    const auto dataFolder = makeDataFolder();
    if (!dataFolder) {
        DestroyWindow(session.window);
        return dataFolder.failure();
    }
    const auto options = environmentOptions(wideFromUtf8(spec.scheme), wideFromUtf8(spec.origin));
    auto environmentCreated = [&session](HRESULT result, ICoreWebView2Environment* environment) {
        return onEnvironmentCreated(session, result, environment);
    };
    // The null first argument selects the installed runtime instead of a fixed folder. The call
    // returns before the environment is made, and its handler runs on this thread from the message
    // loop, so nothing further happens until that loop runs.
    const HRESULT started =
        create.value()(nullptr, dataFolder.value().c_str(), options.Get(),
                       callback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
                           IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, environmentCreated)
                           .Get());
    // When the start itself fails, no callback is due and session.fail has destroyed the window,
    // so the loop is skipped.
    if (FAILED(started))
        session.fail(kvx::webview2::environmentFailureReason(std::uint32_t(started)));
    else
        runMessageLoop();

    // The order matters: the controller closes first, then the view and environment references go,
    // and the data folder comes last, because the web view's processes keep files open in it.
    // After giveUpOnPage or an early failure the pointers are already null, and resetting them
    // again does nothing.
    if (session.controller)
        session.controller->Close();
    session.view.Reset();
    session.downloads.view.Reset();
    session.closing.view.Reset();
    session.controller.Reset();
    session.environment.Reset();
    removeDataFolder(dataFolder.value());
    // Failures inside the callbacks had no caller to return to, so they were kept in the session
    // and are reported once everything is released.
    if (session.failure)
        return *session.failure;
    return Done{};
}

} // namespace kvx::platform
