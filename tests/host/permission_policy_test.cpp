/*
 * Runs grantsPermission over a table of requests, each row giving a kind, an address, a gesture
 * flag and the expected result. Only a clipboard read by a page of the own origin, on a gesture,
 * is granted; the refused rows break one or more of these conditions.
 */
#include "permission_policy.hpp"

#include <gtest/gtest.h>

namespace kvx {
namespace {

constexpr std::string_view kOrigin = "kvx://localhost";

struct PermissionCase {
    PermissionKind kind;
    std::string_view uri;
    bool gesture;
    bool granted;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PermissionCase; otherwise failures show raw bytes.
void PrintTo(const PermissionCase& c, std::ostream* os) {
    *os << (c.kind == PermissionKind::clipboardRead ? "clipboard " : "other ") << '"' << c.uri << '"'
        << (c.gesture ? " on a gesture" : " without a gesture");
}

class GrantsPermission : public ::testing::TestWithParam<PermissionCase> {};

TEST_P(GrantsPermission, OnlyTheClipboardToTheOwnPageOnTheWritersGesture) {
    const PermissionCase& c = GetParam();
    EXPECT_EQ(grantsPermission(c.kind, c.uri, kOrigin, c.gesture), c.granted);
}

using enum PermissionKind;

INSTANTIATE_TEST_SUITE_P(
    Requests, GrantsPermission,
    ::testing::Values(PermissionCase{clipboardRead, "kvx://localhost/index.html", true, true},
                      PermissionCase{clipboardRead, "kvx://localhost/", true, true},
                      PermissionCase{clipboardRead, "kvx://localhost/index.html", false, false},
                      PermissionCase{clipboardRead, "kvx://localhost.example.com/", true, false},
                      PermissionCase{clipboardRead, "kvx://localhost:8080/", true, false},
                      PermissionCase{clipboardRead, "https://example.com/", true, false},
                      PermissionCase{clipboardRead, "data:text/html,<p>x</p>", true, false},
                      PermissionCase{clipboardRead, "", true, false},
                      PermissionCase{other, "kvx://localhost/index.html", true, false},
                      PermissionCase{other, "kvx://localhost/index.html", false, false},
                      PermissionCase{other, "https://example.com/", true, false}));

} // namespace
} // namespace kvx
