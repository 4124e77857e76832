/*
 * Decides which entries of a context menu survive. One function judges a single command against a
 * list of allowed ones; the other walks the menu and uses it to place separators, which depend on
 * their neighbours.
 */
#include "context_menu_policy.hpp"

#include <algorithm>

namespace kvx {

// A newly added command falls to the default and is dropped until it is listed here.
bool keepsMenuCommand(MenuCommand command) {
    switch (command) {
    case MenuCommand::cut:
    case MenuCommand::copy:
    case MenuCommand::paste:
    case MenuCommand::pasteAsPlainText:
    case MenuCommand::deleteText:
    case MenuCommand::selectAll:
    case MenuCommand::undo:
    case MenuCommand::redo:
    case MenuCommand::spellingGuess:
    case MenuCommand::noGuessesFound:
    case MenuCommand::ignoreSpelling:
    case MenuCommand::ignoreGrammar:
    case MenuCommand::inputMethods:
    case MenuCommand::unicodeControl:
    case MenuCommand::insertEmoji:
    case MenuCommand::fontMenu:
    case MenuCommand::bold:
    case MenuCommand::italic:
    case MenuCommand::underline:
    case MenuCommand::outline:
        return true;
    default:
        // An entry we cannot name is one we cannot vouch for.
        return false;
    }
}

std::vector<bool> keptMenuEntries(std::span<const MenuCommand> entries) {
    std::vector<bool> kept(entries.size(), false);
    bool keptAny = false;
    // The size is no valid index, so it stands for "no separator waiting".
    std::size_t pendingSeparator = entries.size(); // none
    for (std::size_t at = 0; at < entries.size(); ++at) {
        if (entries[at] == MenuCommand::separator) {
            // Skips leading separators and keeps just the first of a run.
            if (keptAny && pendingSeparator == entries.size())
                pendingSeparator = at;
            continue;
        }
        if (!keepsMenuCommand(entries[at]))
            continue;
        // A separator is confirmed only once a kept command follows. For separator, cut,
        // separator, reload, separator, copy, separator, the entries 1, 2 and 5 stay.
        if (pendingSeparator != entries.size())
            kept[pendingSeparator] = true;
        pendingSeparator = entries.size();
        kept[at] = true;
        keptAny = true;
    }
    return kept;
}

} // namespace kvx
