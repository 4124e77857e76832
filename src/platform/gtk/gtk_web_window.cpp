// The GTK 3 + WebKitGTK 4.1 backend of runWebWindow.

#include "../web_window.hpp"
#include "automation.hpp"
#include "close_guard.hpp"
#include "context_menu.hpp"
#include "downloads.hpp"
#include "file_chooser.hpp"
#include "input_order.hpp"
#include "main_loop.hpp"
#include "navigation_guard.hpp"
#include "page_fault_recovery.hpp"
#include "permissions.hpp"
#include "rendering.hpp"
#include "scanline_overlay.hpp"
#include "scheme_handler.hpp"
#include "web_context.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace kvx::platform {
namespace {

GdkPixbuf* iconPixbuf(const WebWindowSpec& spec) {
    // Four bytes per pixel: a 32 x 32 icon needs exactly 4096. The product is taken in size_t so
    // that large dimensions do not wrap in unsigned arithmetic. On a mismatch the window simply
    // gets no icon.
    if (spec.iconRgba.size() != std::size_t{spec.iconWidth} * spec.iconHeight * 4)
        return nullptr;
    // The bytes are wrapped, not copied, so the pixels behind iconRgba must outlive the pixbuf and
    // whoever holds it.
    GBytes* pixels = g_bytes_new_static(spec.iconRgba.data(), spec.iconRgba.size());
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_bytes(pixels, GDK_COLORSPACE_RGB, TRUE, 8, int(spec.iconWidth),
                                                  int(spec.iconHeight), int(spec.iconWidth * 4));
    g_bytes_unref(pixels);
    return pixbuf;
}

WebKitUserContentManager* contentWithStartScript(const WebWindowSpec& spec) {
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    if (spec.documentStartScript.empty())
        return content;
    // Only pages of our own origin get the script (and with it the key).
    const std::string pattern = spec.origin + "/*";
    const char* const allowList[] = {pattern.c_str(), nullptr};
    WebKitUserScript* script =
        webkit_user_script_new(spec.documentStartScript.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allowList, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
    return content;
}

void destroyWindowOnClose(WebKitWebView*, gpointer window) {
    gtk_widget_destroy(GTK_WIDGET(window));
}

} // namespace

// The state objects below are locals whose addresses go to signal handlers. That holds because
// this function does not return before the window is destroyed; moving one into a narrower scope
// would leave a handler with a dangling pointer.
Status runWebWindow(const WebWindowSpec& spec) {
    keepNoShaderCache();
    // GTK derives the window class from the program name while it initialises, so the name has to
    // be set before gtk_init_check.
    g_set_prgname(spec.programName.c_str());
    g_set_application_name(spec.title.c_str());
    // Unlike gtk_init, this returns FALSE without a display instead of ending the process, so the
    // failure can travel back as a Status.
    if (!gtk_init_check(nullptr, nullptr))
        return Failure{"cannot open the display"};

    WebKitWebContext* context = newPrivateWebContext(spec.automation);
    SchemeHandlerState scheme{spec.origin, spec.serve, spec.contentSecurityPolicy};
    registerAppScheme(context, spec.scheme, scheme);

    WebKitUserContentManager* content = contentWithStartScript(spec);
    // Built with g_object_new because the context, the content manager and the automation flag are
    // construct-only properties: none of them can be changed on a finished view.
    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                              "user-content-manager", content, "is-controlled-by-automation",
                                              gboolean(spec.automation), nullptr));
    // The view holds its own reference to the manager, so ours is dropped whether or not the
    // creation succeeded.
    g_object_unref(content);
    if (view == nullptr) {
        g_object_unref(context);
        return Failure{"cannot create the web view"};
    }

    compositeOnlyWithGpu(view);
    // No web inspector and no "Inspect Element" in the context menu.
    webkit_settings_set_enable_developer_extras(webkit_web_view_get_settings(view), FALSE);
    PermissionState permissions{spec.origin};
    judgePermissionRequests(view, permissions);
    NavigationGuardState guard{spec.origin};
    guardNavigation(view, guard);
    keepOnlyEditingInContextMenu(view);
    FileChooserState files{spec.acceptedFilesName, spec.acceptedFilePatterns};
    chooseFilesWithPlatformDialog(view, files);
    InputOrderState input;
    keepKeysBeforeClicks(view, input);
    DownloadsState downloads;
    saveDownloadsToDownloadFolder(context, view, downloads);
    // Dropped files are the shell's: they never reach the page.
    gtk_drag_dest_unset(GTK_WIDGET(view));

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), spec.title.c_str());
    gtk_window_set_default_size(GTK_WINDOW(window), spec.innerWidth, spec.innerHeight);
    gtk_window_set_resizable(GTK_WINDOW(window), spec.resizable);
    if (GdkPixbuf* icon = iconPixbuf(spec)) {
        gtk_window_set_icon(GTK_WINDOW(window), icon);
        g_object_unref(icon);
    }
    GtkWidget* overlay = gtk_overlay_new();
    // The new view's reference is floating and the overlay takes it over, so destroying the window
    // releases the view too.
    gtk_container_add(GTK_CONTAINER(overlay), GTK_WIDGET(view));
    ScanlineOverlayState scanlines;
    drawScanlinesOverView(GTK_OVERLAY(overlay), view, scanlines);
    gtk_container_add(GTK_CONTAINER(window), overlay);
    // window.close() from the page, or WebDriver ending its session.
    g_signal_connect(view, "close", G_CALLBACK(destroyWindowOnClose), window);
    // Declared before the close guard's state, which keeps a pointer to it: locals die in reverse
    // order, so the pointer never outlives its target.
    PageFaultRecoveryState faults;
    faults.programName = spec.programName;
    reloadAfterPageFaults(GTK_WINDOW(window), overlay, view, guard, faults);
    // The window manager's close asks the page first, on the channel of the export notice.
    CloseGuardState closing;
    // Needs the channel's handler in place, hence after saveDownloadsToDownloadFolder, and the
    // fault state already filled in.
    askPageBeforeClosing(window, view, "kvxOpenFolder", faults, closing);

    AutomationState automation{spec.programName, spec.programVersion, view};
    // Under automation the start page is not loaded here; the WebDriver session receives the view
    // and navigates it.
    if (spec.automation)
        allowAutomation(context, automation);
    else
        webkit_web_view_load_uri(view, spec.startUrl.c_str());

    gtk_widget_show_all(window);
    // Lets typing reach the page without a click first.
    gtk_widget_grab_focus(GTK_WIDGET(view));
    // Blocks for the window's whole life. The context reference taken at the top is released only
    // afterwards, when the view is no longer in use.
    runUntilDestroyed(window);
    g_object_unref(context);
    return Done{};
}

} // namespace kvx::platform
