#pragma once

#include <string_view>

namespace kvx {

// The permissions a page can ask the web view for, as far as the decision needs them.
enum class PermissionKind {
    clipboardRead, // reading the system clipboard (the editor's "[ Paste Branch ]")
    other,         // location, notifications, camera, microphone, pointer lock, storage, ...
};

// Whether a permission request is granted: only reading the clipboard, only for a page of the
// application's own origin (`origin` as judgeNavigation takes it), only when the writer's own
// gesture started it. Everything else is denied.
bool grantsPermission(PermissionKind kind, std::string_view pageUri, std::string_view origin,
                      bool fromUserGesture);

} // namespace kvx
