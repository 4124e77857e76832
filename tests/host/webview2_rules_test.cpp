/*
 * Checks the text and parsing rules of the WebView2 side without starting a web view. They turn
 * addresses from the web view into lookup paths, build the scripts, headers and filter it is
 * given, read the page's messages, and word failures for the user. Each is a plain function from
 * input to result, so the cases need no set-up and no order.
 */
#include "../../src/platform/webview2/webview2_rules.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kvx::webview2 {
namespace {

using ::testing::HasSubstr;

TEST(WebView2StartFailure, NamesWhatIsMissingAndWhereToGetIt) {
    EXPECT_EQ(environmentFailureReason(0x80070002),
              "the Microsoft Edge WebView2 Runtime is not installed; get it from "
              "https://developer.microsoft.com/microsoft-edge/webview2/");
    // Any code without a message of its own is reported as eight upper-case hex digits, so that it
    // can be searched for.
    EXPECT_EQ(environmentFailureReason(0x8007007E), "cannot create the WebView2 web view (error 0x8007007E)");
    EXPECT_THAT(missingLoaderReason(126), HasSubstr("WebView2Loader.dll cannot be loaded"));
    EXPECT_THAT(missingLoaderReason(126), HasSubstr("126"));
}

struct PathCase {
    std::string uri;
    // No value means that the address lies outside the application's origin, which differs from
    // the origin's root, "/".
    std::optional<std::string> path;
};

void PrintTo(const PathCase& c, std::ostream* os) {
    *os << '"' << c.uri << '"';
}

class RequestPath : public ::testing::TestWithParam<PathCase> {};

// WebView2 hands over the whole address; lookupResource takes the path of our own origin only.
TEST_P(RequestPath, IsThePathOfTheApplicationsOwnOrigin) {
    EXPECT_EQ(requestPath(GetParam().uri, "kvx://localhost"), GetParam().path);
}

// Query and fragment are cut off, and an empty path becomes "/". Origin letters match in either
// case, but the path keeps its own. "%2F" stays escaped because lookupResource() decodes the path
// itself; decoding here too would do it twice.
INSTANTIATE_TEST_SUITE_P(
    Uris, RequestPath,
    ::testing::Values(PathCase{"kvx://localhost/index.html", "/index.html"},
                      PathCase{"kvx://localhost/", "/"}, PathCase{"kvx://localhost", "/"},
                      PathCase{"kvx://localhost/assets/index-a_b-C.js?v=1#x", "/assets/index-a_b-C.js"},
                      PathCase{"kvx://localhost?x", "/"}, PathCase{"KVX://LOCALHOST/editor", "/editor"},
                      PathCase{"kvx://localhost/assets%2Fx.css", "/assets%2Fx.css"},
                      PathCase{"kvx://localhost.example/index.html", std::nullopt},
                      PathCase{"https://localhost/index.html", std::nullopt},
                      PathCase{"file:///C:/Users/a/x.npd", std::nullopt}));

TEST(ResourceFilter, CoversEveryPathOfTheOrigin) {
    EXPECT_EQ(resourceFilter("kvx://localhost"), "kvx://localhost/*");
}

TEST(ResponseHeaders, CarryTheContentTypeAndThePolicyAsOnLinux) {
    // CRLF stands between the headers and not after the last one.
    EXPECT_EQ(responseHeaders("text/javascript", "default-src 'self'; img-src https:"),
              "Content-Type: text/javascript\r\nContent-Security-Policy: default-src 'self'; img-src https:");
}

TEST(OpenFolderRequestId, TakesAPlainJsonNumberOnly) {
    EXPECT_EQ(openFolderRequestId("3"), 3.0);
    EXPECT_EQ(openFolderRequestId("1.5"), 1.5); // found nothing later by SavedExports
    EXPECT_EQ(openFolderRequestId("-2"), -2.0);
    // The whole text must be one JSON number, so spaces, a plus sign, hex and trailing letters are
    // refused, although common C parsers accept some of them. "1e999" does not fit a double and is
    // refused rather than becoming infinity.
    for (const char* refused : {"", "\"3\"", "[3]", "{\"id\":3}", " 3", "3 ", "+3", "0x3", "NaN", "Infinity",
                                "1e999", "3abc", "null", "true"})
        EXPECT_EQ(openFolderRequestId(refused), std::nullopt) << refused;
}

TEST(MessageChannelScript, GivesThePageTheLinuxChannelOverChromeWebview) {
    const std::string script = messageChannelScript("kvxOpenFolder");
    EXPECT_THAT(script, HasSubstr("handlers[\"kvxOpenFolder\"]"));
    EXPECT_THAT(script, HasSubstr("view.postMessage(message)"));
    EXPECT_THAT(script, HasSubstr("messageHandlers"));
    // A channel name cannot break out of its string.
    EXPECT_THAT(messageChannelScript("a\"];alert(1);//"), HasSubstr("handlers[\"a\\\"];alert(1);//\"]"));
}

TEST(OwnOriginOnlyScript, RunsTheScriptOnlyWhereTheOriginIsOurs) {
    // The origin is compared in full and as a string, and the check on location comes first so
    // that a context without one skips the script instead of throwing.
    EXPECT_EQ(ownOriginOnlyScript("globalThis.__KVX_CONFIG__ = {};", "kvx://localhost"),
              "if (globalThis.location && globalThis.location.origin === \"kvx://localhost\") {\n"
              "globalThis.__KVX_CONFIG__ = {};\n}");
}

// Both kinds of slash separate parts, and a name without any is returned whole. A path that ends
// in a separator has no last part, so callers must expect an empty name.
TEST(SuggestedDownloadName, IsTheLastPartOfTheProposedPath) {
    EXPECT_EQ(suggestedDownloadName("C:\\Users\\ann\\Downloads\\dialogue.npd"), "dialogue.npd");
    EXPECT_EQ(suggestedDownloadName("C:/Users/ann/Downloads/dialogue (1).npd"), "dialogue (1).npd");
    EXPECT_EQ(suggestedDownloadName("dialogue.npd"), "dialogue.npd");
    EXPECT_EQ(suggestedDownloadName("C:\\Users\\ann\\Downloads\\"), "");
}

TEST(InterruptReasonText, NamesTheCommonCausesAndNumbersTheRest) {
    EXPECT_EQ(interruptReasonText(3), "the disk is full");
    EXPECT_EQ(interruptReasonText(2), "access denied");
    EXPECT_EQ(interruptReasonText(26), "cancelled");
    // An unlisted reason keeps its number in the text, so it can still be told apart.
    EXPECT_EQ(interruptReasonText(12), "the web view stopped the download (reason 12)");
}

TEST(DataFolderName, IsFreshForEachRun) {
    EXPECT_EQ(dataFolderName(4242, 99), "kvx-novaro-webview-4242-99");
    // Each of the two numbers must affect the name by itself: changing either one alone gives
    // another folder.
    EXPECT_NE(dataFolderName(4242, 99), dataFolderName(4242, 100));
    EXPECT_NE(dataFolderName(4242, 99), dataFolderName(4243, 99));
}

} // namespace
} // namespace kvx::webview2
