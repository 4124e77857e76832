/*
 * Decides permission requests, borrowing the navigation verdict as origin test: a blob: page,
 * whose verdict is download, is denied too.
 */
#include "permission_policy.hpp"

#include "navigation_policy.hpp"

namespace kvx {

bool grantsPermission(PermissionKind kind, std::string_view pageUri, std::string_view origin,
                      bool fromUserGesture) {
    return kind == PermissionKind::clipboardRead && fromUserGesture &&
           judgeNavigation(pageUri, origin) == NavigationVerdict::allow;
}

} // namespace kvx
