#pragma once

#include "resource_table.hpp"
#include "result.hpp"
#include "window_icon.hpp"

#include <array>
#include <string>
#include <string_view>

namespace kvx {

struct SemanticVersion {
    unsigned major = 0;
    unsigned minor = 0;
    unsigned patch = 0;
    std::string toString() const;
};

// The settings of the one window. Everything not listed keeps the window shell's default.
struct WindowSettings {
    std::string label;
    std::string page; // path of the first page inside the embedded resources
    std::string title;
    double innerWidth = 0;
    double innerHeight = 0;
    bool resizable = true;
    bool centred = false;
    bool dropsReachPage = false; // dropped files are taken by the shell
    bool zoomByHotKeys = false;
};

// Made once before any window exists, read-only afterwards.
struct AppContext {
    std::string productName;
    std::string identifier;
    SemanticVersion version;
    WindowSettings mainWindow;
    std::array<std::string_view, 5> bundleIcons;
    WindowIcon windowIcon;
    const ResourceTable* resources = nullptr;
};

// Checks what the build embedded and assembles the context around it.
Result<AppContext> buildAppContext(const ResourceTable& resources, WindowIcon windowIcon);
Result<AppContext> buildAppContext();

} // namespace kvx
