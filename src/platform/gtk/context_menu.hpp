#pragma once

#include <webkit2/webkit2.h>

namespace kvx::platform {

// Trims the engine's context menu to the editing of text (see keepsMenuCommand): no Reload, Back,
// Forward, Stop, Inspect, nor any entry that opens, saves or copies what a link or picture points
// to. Where nothing is left (the page's background), no menu shows.
void keepOnlyEditingInContextMenu(WebKitWebView* view);

} // namespace kvx::platform
