#pragma once

// Our one interface to "a window whose whole client area is a web view". Each backend lives in a
// folder of its own (gtk/ now); only that folder includes toolkit or web-engine headers.

#include "../lib/result.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kvx::platform {

struct SchemeResponse {
    std::vector<std::uint8_t> bytes;
    std::string contentType;
};

// Answers a request path of the application's own origin; empty means "no such resource".
using SchemeHandler = std::function<std::optional<SchemeResponse>(std::string_view path)>;

struct WebWindowSpec {
    std::string programName; // process and window class name, also the automation browser name
    std::array<unsigned, 3> programVersion{}; // major, minor, patch
    std::string title;
    int innerWidth = 0;
    int innerHeight = 0;
    bool resizable = true;
    unsigned iconWidth = 0;
    unsigned iconHeight = 0;
    std::span<const std::uint8_t> iconRgba;

    std::string scheme;   // served by `serve`, registered secure and CORS-enabled
    std::string origin;   // every navigation that leaves it is refused
    std::string startUrl; // loaded at start (not in automation mode)
    SchemeHandler serve;
    std::string contentSecurityPolicy; // header of every response of `scheme`
    std::string documentStartScript;   // runs before the page's own scripts; may hold secrets: never log it

    // The file dialog of the page's file inputs: its first filter shows the input's accepted types
    // under this name, plus files matching these name globs (matched without case).
    std::string acceptedFilesName;
    std::vector<std::string> acceptedFilePatterns;

    bool automation = false; // driven by WebDriver: the session creates and loads the view
};

// Opens the window, runs the event loop until the window is closed, then returns. Downloads of
// the page are saved in the user's download folder without asking, never replacing a file; the
// page hears where each one went, or why it failed, and may ask to see the folder.
Status runWebWindow(const WebWindowSpec& spec);

} // namespace kvx::platform
