#pragma once

#include "../../lib/result.hpp"
#include "../web_window.hpp"

#include <functional>
#include <string_view>
#include <windows.h>

namespace kvx::platform::webview2 {

// Posted to the window when the page has failed too often: the view is closed outside its own
// event handlers.
constexpr UINT kPageGaveUpMessage = WM_APP + 1;
// Posted when the writer chose to close: the window is destroyed outside the view's events.
constexpr UINT kCloseNowMessage = WM_APP + 2;
// The timer of the page's answer to the close question.
constexpr UINT_PTR kCloseAnswerTimer = 1;

// What the window tells the web view's owner; each may be left out.
struct MainWindowEvents {
    std::function<void(const RECT& client)> resized{};
    std::function<void()> focused{};
    std::function<void()> pageGaveUp{}; // on kPageGaveUpMessage
    // On WM_CLOSE (the close button, Alt+F4): true closes the window, false keeps it. Left out,
    // the window closes.
    std::function<bool()> closeRequested{};
    std::function<void()> closeAnswerTimedOut{}; // kCloseAnswerTimer ran out (it is stopped)
};

// Registers the window class (named after the program) and creates the window "main", hidden:
// the title, a client area of innerWidth x innerHeight logical pixels at the window's DPI, the
// system's default position, resizable, no minimum size, and `spec.iconRgba` as its title-bar icon.
// `events` must outlive the window. Closing it ends the message loop.
Result<HWND> createMainWindow(const WebWindowSpec& spec, MainWindowEvents& events);

// A child of `window` that shows `text` (UTF-8, lines split by "\n") centred and wrapped, in the
// system's message font; for the plain message that replaces a closed view. Place it with
// placePlainMessage.
HWND showPlainMessage(HWND window, std::string_view text);

// Fits the message into `client`, with a margin.
void placePlainMessage(HWND message, const RECT& client);

// Runs the message loop of this thread until the window is destroyed.
void runMessageLoop();

} // namespace kvx::platform::webview2
