// The Windows backend's window "main", up to the web view (which needs the WebView2 runtime).

#include "../../../src/platform/webview2/main_window.hpp"
#include "windows_text.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace kvx::platform::webview2 {
namespace {

// The icon must hold 32 x 32 pixels of four bytes each, 4096 bytes, to agree with the width and
// height set here.
WebWindowSpec mainSpec(const std::vector<std::uint8_t>& icon) {
    WebWindowSpec spec;
    spec.programName = "kvx-novaro-test";
    spec.title = "Cinderwake Dialogue Creator";
    spec.innerWidth = 800;
    spec.innerHeight = 600;
    spec.iconWidth = 32;
    spec.iconHeight = 32;
    spec.iconRgba = icon;
    return spec;
}

// GetWindowTextW returns the number of characters copied without the terminator, and the resize
// cuts the buffer to that. Titles beyond 255 characters come back shortened, and a failed call
// gives an empty string.
std::wstring windowText(HWND window) {
    std::wstring text(256, L'\0');
    text.resize(std::size_t(GetWindowTextW(window, text.data(), int(text.size()))));
    return text;
}

TEST(MainWindow, HasTheTitleTheStyleAndAnInnerSizeOf800By600LogicalPixels) {
    const std::vector<std::uint8_t> icon(32 * 32 * 4, 0xC0);
    const WebWindowSpec spec = mainSpec(icon);
    MainWindowEvents events;
    const auto created = createMainWindow(spec, events);
    ASSERT_TRUE(created) << created.failure().description;
    HWND window = created.value();

    EXPECT_EQ(utf8FromWide(windowText(window)), "Cinderwake Dialogue Creator");
    const auto style = DWORD(GetWindowLongPtrW(window, GWL_STYLE));
    // WS_CAPTION is made of two bits, so the masked style is compared with the whole flag; a test
    // for non-zero would pass with only a border.
    for (const DWORD wanted : {DWORD(WS_CAPTION), DWORD(WS_SYSMENU), DWORD(WS_THICKFRAME),
                               DWORD(WS_MINIMIZEBOX), DWORD(WS_MAXIMIZEBOX)})
        EXPECT_EQ(style & wanted, wanted) << std::hex << wanted;
    EXPECT_FALSE(IsWindowVisible(window)) << "shown only once the web view's environment exists";

    const UINT dpi = GetDpiForWindow(window);
    RECT client{};
    GetClientRect(window, &client);
    // Logical pixels count 96 to the inch: at 144 dpi the client area must be 1200 by 900 pixels.
    // The frame and title bar come on top of that.
    EXPECT_EQ(client.right - client.left, MulDiv(800, int(dpi), 96));
    EXPECT_EQ(client.bottom - client.top, MulDiv(600, int(dpi), 96));
    EXPECT_NE(SendMessageW(window, WM_GETICON, ICON_SMALL, 0), 0) << "the 32 x 32 icon in the title bar";

    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    EXPECT_EQ(utf8FromWide(className), "kvx-novaro-test");
    DestroyWindow(window);
}

TEST(MainWindow, TellsItsOwnerOfEachResize) {
    const std::vector<std::uint8_t> icon(32 * 32 * 4, 0);
    const WebWindowSpec spec = mainSpec(icon);
    std::vector<RECT> seen;
    MainWindowEvents events{.resized = [&](const RECT& client) { seen.push_back(client); }, .focused = {}};
    const auto created = createMainWindow(spec, events);
    ASSERT_TRUE(created) << created.failure().description;
    HWND window = created.value();
    // Creating the window may already have reported a size; clearing makes sure that what is seen
    // next comes from SetWindowPos.
    seen.clear();
    // 500 by 400 is the outer size, frame included, so the expected values are read from
    // GetClientRect. The resize is reported before the call returns, without a message loop.
    SetWindowPos(window, nullptr, 0, 0, 500, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_FALSE(seen.empty());
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(seen.back().right, client.right);
    EXPECT_EQ(seen.back().bottom, client.bottom);
    DestroyWindow(window);
}

TEST(MainWindow, TellsItsOwnerThatThePageGaveUpAndShowsThePlainMessageInItsPlace) {
    const std::vector<std::uint8_t> icon(32 * 32 * 4, 0);
    const WebWindowSpec spec = mainSpec(icon);
    int gaveUp = 0;
    MainWindowEvents events{.pageGaveUp = [&] { gaveUp++; }};
    const auto created = createMainWindow(spec, events);
    ASSERT_TRUE(created) << created.failure().description;
    HWND window = created.value();

    // Posted from the view's event handler; told once the loop takes it.
    PostMessageW(window, kPageGaveUpMessage, 0, 0);
    // A posted message only waits in the queue, so nothing may be told before the loop below
    // dispatches it.
    EXPECT_EQ(gaveUp, 0);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
    EXPECT_EQ(gaveUp, 1);

    HWND shown = showPlainMessage(window, "Failed.\n\nClose this window.");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(GetParent(shown), window);
    // Each \n of the message must reach the control as \r\n.
    EXPECT_EQ(windowText(shown), L"Failed.\r\n\r\nClose this window.");
    RECT client{};
    GetClientRect(window, &client);
    RECT placed{};
    GetWindowRect(shown, &placed);
    // GetWindowRect answers in screen coordinates; this turns them into the parent's client
    // coordinates so both rectangles can be compared. The RECT is passed as its two corner points,
    // hence the 2.
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_GT(placed.left, client.left);
    EXPECT_LT(placed.right, client.right);
    EXPECT_GT(placed.bottom, placed.top);
    EXPECT_LE(placed.bottom, client.bottom);
    DestroyWindow(window);
}

// Empties the thread's queue without waiting for more. It takes WM_QUIT out as well, which would
// otherwise stay behind for the next test on this thread.
void dispatchPending() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
}

TEST(MainWindow, AClosingWindowAsksItsOwnerWhoMayKeepItOpen) {
    const std::vector<std::uint8_t> icon(32 * 32 * 4, 0);
    const WebWindowSpec spec = mainSpec(icon);
    bool keep = true;
    int asked = 0;
    // The result says whether the window may close: false keeps it open, true lets it be
    // destroyed.
    MainWindowEvents events{.closeRequested = [&] {
        asked++;
        return !keep;
    }};
    const auto created = createMainWindow(spec, events);
    ASSERT_TRUE(created) << created.failure().description;
    HWND window = created.value();

    // SendMessageW returns only after the window procedure has run, so the count and the window's
    // state can be checked at once.
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(IsWindow(window)) << "kept open while the page asks";
    keep = false;
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(IsWindow(window));
    dispatchPending(); // WM_QUIT, posted by WM_DESTROY
}

TEST(MainWindow, TellsItsOwnerWhenThePageTookTooLongAndClosesWhenTold) {
    const std::vector<std::uint8_t> icon(32 * 32 * 4, 0);
    const WebWindowSpec spec = mainSpec(icon);
    int timedOut = 0;
    // The owner refuses every close request here, so the close at the end can only come from
    // kCloseNowMessage.
    MainWindowEvents events{.closeRequested = [] { return false; },
                            .closeAnswerTimedOut = [&] { timedOut++; }};
    const auto created = createMainWindow(spec, events);
    ASSERT_TRUE(created) << created.failure().description;
    HWND window = created.value();

    // Another timer is none of the close question's business.
    SendMessageW(window, WM_TIMER, kCloseAnswerTimer + 1, 0);
    EXPECT_EQ(timedOut, 0);
    SetTimer(window, kCloseAnswerTimer, 10, nullptr);
    // Allows at least a second (200 rounds of 5 ms) for a 10 ms timer, as a busy machine may
    // deliver it late, and stops as soon as it was told.
    for (int i = 0; i < 200 && timedOut == 0; i++) {
        Sleep(5);
        dispatchPending();
    }
    EXPECT_EQ(timedOut, 1);
    // Stopped once it ran out: it fires once.
    for (int i = 0; i < 10; i++) {
        // A timer from SetTimer repeats until it is killed; these 50 ms span several of its 10 ms
        // periods, so one left running would raise the count.
        Sleep(5);
        dispatchPending();
    }
    EXPECT_EQ(timedOut, 1);

    PostMessageW(window, kCloseNowMessage, 0, 0);
    // The message is still in the queue, so the window lives until it is dispatched.
    EXPECT_TRUE(IsWindow(window));
    dispatchPending();
    EXPECT_FALSE(IsWindow(window)) << "closed without asking again";
}

} // namespace
} // namespace kvx::platform::webview2
