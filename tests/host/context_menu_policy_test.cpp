/*
 * Checks the context menu filter at two levels. keepsMenuCommand judges one command by itself,
 * while keptMenuEntries judges a whole menu, because whether a separator stays depends on what
 * remains around it. The first two tests sort the commands into kept and dropped; the
 * parameterized suite then runs whole menus through the second function and compares its flags
 * position by position.
 */
#include "context_menu_policy.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace kvx {
namespace {

using enum MenuCommand;

TEST(KeepsMenuCommand, KeepsTheEditingOfText) {
    for (MenuCommand command :
         {cut,          copy,           paste,         pasteAsPlainText, deleteText,     selectAll,
          undo,         redo,           spellingGuess, noGuessesFound,   ignoreSpelling, ignoreGrammar,
          inputMethods, unicodeControl, insertEmoji,   fontMenu,         bold,           italic,
          underline,    outline})
        EXPECT_TRUE(keepsMenuCommand(command)) << int(command);
}

TEST(KeepsMenuCommand, DropsWhatLeavesReloadsOpensSavesOrInspects) {
    // Commands that look alike can fall on different sides: copy stays but copyLink and copyImage
    // go, and ignoreSpelling stays but learnSpelling goes. A separator judged alone is dropped, so
    // keptMenuEntries needs its own rule to keep one.
    for (MenuCommand command : {goBack,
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
                                learnSpelling,
                                other,
                                separator})
        EXPECT_FALSE(keepsMenuCommand(command)) << int(command);
}

struct MenuCase {
    const char* name;
    std::vector<MenuCommand> entries;
    // Holds one flag for each entry at the same index. The comparison covers the length too, so a
    // dropped entry must still be answered with false.
    std::vector<bool> kept;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the struct's
// raw bytes.
void PrintTo(const MenuCase& c, std::ostream* os) {
    *os << c.name;
}

class KeptMenuEntries : public ::testing::TestWithParam<MenuCase> {};

TEST_P(KeptMenuEntries, KeepsEditingAndTheSeparatorsBetweenIt) {
    EXPECT_EQ(keptMenuEntries(GetParam().entries), GetParam().kept);
}

// A separator survives only between kept entries, and just one survives in each gap. For cut,
// separator, reload, separator, copy the flags are 1, 1, 0, 0, 1: once reload is gone the two
// separators would touch, so the second goes. In the link with selected text, copy is the sole
// survivor, so the separators before and after it would sit at the menu's edges and both go.
INSTANTIATE_TEST_SUITE_P(
    Menus, KeptMenuEntries,
    ::testing::Values(
        // WebKitGTK's menus as they come: the page's background, a field, a link, a picture.
        MenuCase{"background", {goBack, goForward, stop, reload}, {false, false, false, false}},
        MenuCase{"background with the inspector",
                 {goBack, goForward, stop, reload, separator, inspectElement},
                 {false, false, false, false, false, false}},
        MenuCase{"field",
                 {cut, copy, paste, deleteText, separator, selectAll, separator, insertEmoji, separator,
                  inputMethods, unicodeControl},
                 {true, true, true, true, true, true, true, true, true, true, true}},
        MenuCase{"field with spelling guesses",
                 {spellingGuess, spellingGuess, separator, ignoreSpelling, learnSpelling, separator, cut,
                  copy, paste},
                 {true, true, true, true, false, true, true, true, true}},
        MenuCase{
            "link", {openLink, openLinkInNewWindow, downloadLink, copyLink}, {false, false, false, false}},
        MenuCase{"selected text in a link",
                 {openLink, separator, copy, separator, inspectElement},
                 {false, false, true, false, false}},
        MenuCase{"picture with selected text",
                 {openImageInNewWindow, downloadImage, copyImage, separator, copy, separator, reload},
                 {false, false, false, false, true, false, false}},
        MenuCase{"separators twice in a row",
                 {cut, separator, reload, separator, copy},
                 {true, true, false, false, true}},
        MenuCase{"only separators", {separator, separator}, {false, false}}, MenuCase{"empty", {}, {}}));

} // namespace
} // namespace kvx
