/*
 * Saves the page's downloads without a dialog and tells the page how each one ended. A starting
 * download is given a claimed file in the download folder, then followed until it completes or is
 * interrupted. A completed one gets an id, which the page can send back in a web message to have
 * that folder opened. The event handlers share one downloads state, which must outlive them.
 */
#include "../../lib/download_target.hpp"
#include "../../lib/export_outcome.hpp"
#include "../../lib/path_text.hpp"
#include "../../lib/windows_text.hpp"
#include "web_view_parts.hpp"
#include "webview2_rules.hpp"

#include <cstdio>
#include <shellapi.h>
#include <system_error>

namespace kvx::platform::webview2 {
namespace {

// The reason is passed on as a plain int, so without this check a differing number would silently
// pick the wrong text.
static_assert(COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_FILE_NO_SPACE == 3 &&
                  COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_FILE_ACCESS_DENIED == 2 &&
                  COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_USER_CANCELED == 26,
              "interruptReasonText numbers the reasons as the SDK does");

// Does nothing without a view. The script runs asynchronously, and with no completion handler its
// result is ignored.
void tellPage(ICoreWebView2* view, const std::string& script) {
    if (view != nullptr)
        view->ExecuteScript(wideFromUtf8(script).c_str(), nullptr);
}

// The same message goes to stderr and to the page, so a failure leaves a trace even when there is
// no view to tell.
void reportFailure(ICoreWebView2* view, const std::string& reason) {
    const std::string message = exportFailedMessage(reason);
    std::fprintf(stderr, "%s\n", message.c_str());
    tellPage(view, exportOutcomeScript(FailedExport{message}));
}

// Follows one claimed download to its end.
HRESULT followDownload(ICoreWebView2DownloadOperation* operation, DownloadsState& state,
                       const std::filesystem::path& claimed) {
    // `claimed` is captured by copy because the handler runs long after the caller's path is gone;
    // `state` is only referenced. A change to the in-progress state matches neither branch below
    // and is ignored.
    auto changed = [&state, claimed](ICoreWebView2DownloadOperation* download, IUnknown*) {
        COREWEBVIEW2_DOWNLOAD_STATE downloadState{};
        download->get_State(&downloadState);
        if (downloadState == COREWEBVIEW2_DOWNLOAD_STATE_COMPLETED) {
            // This id is the page's only handle on the folder: openSavedFolder looks it up again,
            // so the page never names a path to open.
            const unsigned id = state.saved.remember(claimed.parent_path());
            tellPage(state.view.Get(), exportOutcomeScript(SavedExport{id, utf8FromPath(claimed.filename()),
                                                                       utf8FromPath(claimed.parent_path())}));
        } else if (downloadState == COREWEBVIEW2_DOWNLOAD_STATE_INTERRUPTED) {
            COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON reason{};
            download->get_InterruptReason(&reason);
            // A cancelled or broken download leaves no empty or partial file behind.
            std::error_code ignored;
            // A failed removal is ignored so that the page still hears why the download itself
            // broke off.
            std::filesystem::remove(claimed, ignored);
            reportFailure(state.view.Get(),
                          cannotWriteReason(utf8FromPath(claimed),
                                            kvx::webview2::interruptReasonText(int(reason)),
                                            reason == COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_FILE_NO_SPACE));
        }
        return S_OK;
    };
    // The token is dropped because the handler is never unregistered.
    EventRegistrationToken token;
    return operation->add_StateChanged(
        callback<ICoreWebView2StateChangedEventHandler>(IID_ICoreWebView2StateChangedEventHandler, changed)
            .Get(),
        &token);
}

// Handles a web message from the page in steps that each end quietly on failure: the source must
// belong to our origin, the JSON must hold a request id, and the id must be one that `state.saved`
// remembers. Only a failure to open the folder is reported back.
void openSavedFolder(DownloadsState& state, const WebWindowSpec& spec,
                     ICoreWebView2WebMessageReceivedEventArgs* args) {
    LPWSTR source = nullptr;
    LPWSTR json = nullptr;
    if (FAILED(args->get_Source(&source)))
        return;
    const std::string sourceUri = utf8FromWide(source);
    // The getter's string belongs to us, so it is freed as soon as it has been converted, before
    // the first return that could leak it.
    CoTaskMemFree(source);
    // Only our own page may ask, and only an id we handed out opens anything.
    if (!kvx::webview2::requestPath(sourceUri, spec.origin) || FAILED(args->get_WebMessageAsJson(&json)))
        return;
    const auto id = kvx::webview2::openFolderRequestId(utf8FromWide(json));
    CoTaskMemFree(json);
    const auto folder = id ? state.saved.folderOf(*id) : std::nullopt;
    if (!folder)
        return;
    const auto opened = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", folder->c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecuteW signals success by a value above 32; the HINSTANCE it returns is no real
    // handle, hence the cast to an integer.
    if (opened <= 32) {
        const std::string message =
            cannotOpenFolderMessage(utf8FromPath(*folder), systemMessage(GetLastError()));
        std::fprintf(stderr, "%s\n", message.c_str());
        tellPage(state.view.Get(), exportOutcomeScript(FailedExport{message}));
    }
}

} // namespace

// Sets up all the download handling for one view and stops at the first step that fails. The
// handlers keep references to `state` and `spec`, so both must live as long as the view can raise
// events.
HRESULT saveDownloadsToDownloadFolder(ICoreWebView2* view, DownloadsState& state, const WebWindowSpec& spec) {
    state.view = view;
    ComPtr<ICoreWebView2_4> view4;
    // The DownloadStarting event belongs to ICoreWebView2_4, so a runtime without that interface
    // fails here, before any handler is added.
    if (const HRESULT found = view->QueryInterface(IID_ICoreWebView2_4, &view4); FAILED(found))
        return found;
    auto starting = [&state](ICoreWebView2*, ICoreWebView2DownloadStartingEventArgs* args) {
        LPWSTR proposed = nullptr;
        std::string name;
        // Only the proposed name is used, not its folder. If the path cannot be read, `name` stays
        // empty and claimDownloadFile gets it as it is.
        if (SUCCEEDED(args->get_ResultFilePath(&proposed))) {
            name = kvx::webview2::suggestedDownloadName(utf8FromWide(proposed));
            CoTaskMemFree(proposed);
        }
        args->put_Handled(TRUE); // no dialog and no download bubble
        const auto claimed = claimDownloadFile(state.folder, name);
        if (!claimed) {
            // Without a claimed file the download must be cancelled, or WebView2 would go on and
            // save to its own default path.
            args->put_Cancel(TRUE);
            reportFailure(state.view.Get(), claimed.failure().description);
            return S_OK;
        }
        // The empty file we just claimed is ours to replace.
        args->put_ResultFilePath(claimed.value().c_str());
        ComPtr<ICoreWebView2DownloadOperation> operation;
        if (SUCCEEDED(args->get_DownloadOperation(&operation)))
            followDownload(operation.Get(), state, claimed.value());
        return S_OK;
    };
    EventRegistrationToken token;
    HRESULT result = view4->add_DownloadStarting(callback<ICoreWebView2DownloadStartingEventHandler>(
                                                     IID_ICoreWebView2DownloadStartingEventHandler, starting)
                                                     .Get(),
                                                 &token);
    if (FAILED(result))
        return result;

    // Every web message of the page arrives here; openSavedFolder sorts out the ones that are
    // folder requests.
    auto message = [&state, &spec](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* args) {
        openSavedFolder(state, spec, args);
        return S_OK;
    };
    result = view->add_WebMessageReceived(callback<ICoreWebView2WebMessageReceivedEventHandler>(
                                              IID_ICoreWebView2WebMessageReceivedEventHandler, message)
                                              .Get(),
                                          &token);
    if (FAILED(result))
        return result;
    // The page's message channel for that request, as WebKitGTK offers it.
    return view->AddScriptToExecuteOnDocumentCreated(
        wideFromUtf8(kvx::webview2::messageChannelScript(kvx::webview2::kOpenFolderChannel)).c_str(),
        nullptr);
}

} // namespace kvx::platform::webview2
