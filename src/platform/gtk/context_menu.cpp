/*
 * Cuts the web view's context menu down to the entries that keptMenuEntries accepts. When the menu
 * is about to open, each WebKit item is translated into a MenuCommand, the policy judges the whole
 * list, and the rejected items are removed from the menu in place. The policy thus sees no WebKit
 * types, and the position in the list is what links a verdict to its item.
 */
#include "context_menu.hpp"

#include "../../lib/context_menu_policy.hpp"

#include <vector>

namespace kvx::platform {
namespace {

// Translates one item by its stock action, not by its label, so the result does not depend on the
// language of the menu.
MenuCommand commandOf(WebKitContextMenuItem* item) {
    // Asked first, because a separator is known by its kind and not by a stock action.
    if (webkit_context_menu_item_is_separator(item))
        return MenuCommand::separator;
    switch (webkit_context_menu_item_get_stock_action(item)) {
    case WEBKIT_CONTEXT_MENU_ACTION_CUT:
        return MenuCommand::cut;
    case WEBKIT_CONTEXT_MENU_ACTION_COPY:
        return MenuCommand::copy;
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE:
        return MenuCommand::paste;
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT:
        return MenuCommand::pasteAsPlainText;
    case WEBKIT_CONTEXT_MENU_ACTION_DELETE:
        return MenuCommand::deleteText;
    case WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL:
        return MenuCommand::selectAll;
    case WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS:
        return MenuCommand::spellingGuess;
    case WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND:
        return MenuCommand::noGuessesFound;
    case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING:
        return MenuCommand::ignoreSpelling;
    case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_GRAMMAR:
        return MenuCommand::ignoreGrammar;
    case WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING:
        return MenuCommand::learnSpelling;
    case WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS:
        return MenuCommand::inputMethods;
    case WEBKIT_CONTEXT_MENU_ACTION_UNICODE:
        return MenuCommand::unicodeControl;
    case WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI:
        return MenuCommand::insertEmoji;
    case WEBKIT_CONTEXT_MENU_ACTION_FONT_MENU:
        return MenuCommand::fontMenu;
    case WEBKIT_CONTEXT_MENU_ACTION_BOLD:
        return MenuCommand::bold;
    case WEBKIT_CONTEXT_MENU_ACTION_ITALIC:
        return MenuCommand::italic;
    case WEBKIT_CONTEXT_MENU_ACTION_UNDERLINE:
        return MenuCommand::underline;
    case WEBKIT_CONTEXT_MENU_ACTION_OUTLINE:
        return MenuCommand::outline;
    case WEBKIT_CONTEXT_MENU_ACTION_GO_BACK:
        return MenuCommand::goBack;
    case WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD:
        return MenuCommand::goForward;
    case WEBKIT_CONTEXT_MENU_ACTION_STOP:
        return MenuCommand::stop;
    case WEBKIT_CONTEXT_MENU_ACTION_RELOAD:
        return MenuCommand::reload;
    case WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT:
        return MenuCommand::inspectElement;
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK:
        return MenuCommand::openLink;
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW:
        return MenuCommand::openLinkInNewWindow;
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK:
        return MenuCommand::downloadLink;
    case WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD:
        return MenuCommand::copyLink;
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW:
        return MenuCommand::openImageInNewWindow;
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK:
        return MenuCommand::downloadImage;
    case WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_TO_CLIPBOARD:
        return MenuCommand::copyImage;
    case WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_URL_TO_CLIPBOARD:
        return MenuCommand::copyImageAddress;
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW:
        return MenuCommand::openFrameInNewWindow;
    // Video and audio variants share one command from here on, so the policy cannot tell them
    // apart.
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_VIDEO_IN_NEW_WINDOW:
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_AUDIO_IN_NEW_WINDOW:
        return MenuCommand::openMediaInNewWindow;
    case WEBKIT_CONTEXT_MENU_ACTION_COPY_VIDEO_LINK_TO_CLIPBOARD:
    case WEBKIT_CONTEXT_MENU_ACTION_COPY_AUDIO_LINK_TO_CLIPBOARD:
        return MenuCommand::copyMediaAddress;
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_VIDEO_TO_DISK:
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_AUDIO_TO_DISK:
        return MenuCommand::downloadMedia;
    // Playback controls are all judged as one group: keeping or dropping one does the same to the
    // others.
    case WEBKIT_CONTEXT_MENU_ACTION_TOGGLE_MEDIA_CONTROLS:
    case WEBKIT_CONTEXT_MENU_ACTION_TOGGLE_MEDIA_LOOP:
    case WEBKIT_CONTEXT_MENU_ACTION_ENTER_VIDEO_FULLSCREEN:
    case WEBKIT_CONTEXT_MENU_ACTION_MEDIA_PLAY:
    case WEBKIT_CONTEXT_MENU_ACTION_MEDIA_PAUSE:
    case WEBKIT_CONTEXT_MENU_ACTION_MEDIA_MUTE:
        return MenuCommand::mediaControls;
    // Also takes custom items and actions that a newer WebKit may add; the policy sees them as
    // "other". An action that needs its own verdict has to get a case above.
    default:
        return MenuCommand::other;
    }
}

// Returning TRUE shows no menu at all.
gboolean trimContextMenu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*, gpointer) {
    // Collected completely before anything is removed, for two reasons: the policy gets the whole
    // menu at once, and removing items while walking the menu's own list would change that list
    // underfoot. Only the top level is visited, so an entry with a submenu stays or goes as a
    // whole.
    std::vector<MenuCommand> entries;
    for (GList* item = webkit_context_menu_get_items(menu); item != nullptr; item = item->next)
        entries.push_back(commandOf(WEBKIT_CONTEXT_MENU_ITEM(item->data)));
    // Needs one verdict per entry in the same order, since kept[at] is read for each position
    // below.
    const std::vector<bool> kept = keptMenuEntries(entries);
    bool keptAny = false;
    // From the end, so the positions still to visit stay where they were.
    for (auto at = entries.size(); at-- > 0;) {
        // With verdicts true, false, true, position 2 is kept, position 1 is removed, and position
        // 0 is still the item that was judged first.
        if (kept[at])
            keptAny = true;
        else
            webkit_context_menu_remove(menu, webkit_context_menu_get_item_at_position(menu, unsigned(at)));
    }
    // FALSE lets WebKit go on and show the trimmed menu. With nothing kept, or a menu that was
    // empty from the start, TRUE avoids opening an empty box.
    return keptAny ? FALSE : TRUE;
}

} // namespace

// The handler holds no state and gets no user data, so nothing has to outlive this call besides
// the view itself. Call it once per view: a second connection would only run the trimming again on
// the trimmed menu.
void keepOnlyEditingInContextMenu(WebKitWebView* view) {
    g_signal_connect(view, "context-menu", G_CALLBACK(trimContextMenu), nullptr);
}

} // namespace kvx::platform
