#pragma once

#include <span>
#include <vector>

namespace kvx {

// The stock entries a web engine puts in its context menu, named for what they do. Each backend
// maps its own actions onto these; what it cannot name is `other`.
enum class MenuCommand {
    separator,
    // Editing the text of a field.
    cut,
    copy,
    paste,
    pasteAsPlainText,
    deleteText,
    selectAll,
    undo,
    redo,
    spellingGuess,
    noGuessesFound,
    ignoreSpelling,
    ignoreGrammar,
    learnSpelling,
    inputMethods,
    unicodeControl,
    insertEmoji,
    fontMenu,
    bold,
    italic,
    underline,
    outline,
    // Leaving, reloading or inspecting the page, or saving and copying what it links to.
    goBack,
    goForward,
    stop,
    reload,
    inspectElement,
    openLink,
    openLinkInNewWindow,
    downloadLink,
    copyLink,
    openImageInNewWindow,
    downloadImage,
    copyImage,
    copyImageAddress,
    openFrameInNewWindow,
    openMediaInNewWindow,
    copyMediaAddress,
    downloadMedia,
    mediaControls,
    other,
};

// Whether the entry stays in the menu: only the editing of text does. Nothing on the menu may
// throw the document away (reload, back, forward, open), open a window or the inspector, or save
// a file; "Learn Spelling" is left out too, as it writes the user's dictionary on disk.
bool keepsMenuCommand(MenuCommand command);

// Which entries of a menu stay, in order: the kept commands, and a separator only where it stands
// between two of them (none first, last or twice in a row). All false means: show no menu.
std::vector<bool> keptMenuEntries(std::span<const MenuCommand> entries);

} // namespace kvx
