#pragma once

#include "../../lib/result.hpp"
#include "../web_window.hpp"

#include <functional>
#include <windows.h>

namespace kvx::platform::webview2 {

// What the window tells the web view's owner.
struct MainWindowEvents {
    std::function<void(const RECT& client)> resized;
    std::function<void()> focused;
};

// Registers the window class (named after the program) and creates the window "main", hidden:
// the title, a client area of innerWidth x innerHeight logical pixels at the window's DPI, the
// system's default position, resizable, no minimum size, and `spec.iconRgba` as its title-bar icon.
// `events` must outlive the window. Closing it ends the message loop.
Result<HWND> createMainWindow(const WebWindowSpec& spec, MainWindowEvents& events);

// Runs the message loop of this thread until the window is destroyed.
void runMessageLoop();

} // namespace kvx::platform::webview2
