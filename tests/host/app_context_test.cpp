/*
 * Builds the application context and checks both outcomes of its result type. Called without
 * arguments, buildAppContext uses what the build embedded and must report the expected product,
 * window and resources. Called with a table and an icon, it must refuse input that breaks a rule:
 * a missing page, unsorted paths or an icon whose pixel data is too short.
 */
#include "app_context.hpp"
#include "brotli_fixture.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace kvx {
namespace {

TEST(BuildAppContext, DescribesTheOneWindowAndWhatTheBuildEmbedded) {
    const auto context = buildAppContext();
    ASSERT_TRUE(context) << context.failure().description;
    EXPECT_EQ(context->productName, "kvx-novaro");
    EXPECT_EQ(context->version.toString(), "0.1.0");
    EXPECT_EQ(context->mainWindow.label, "main");
    EXPECT_EQ(context->mainWindow.title, "Cinderwake Dialogue Creator");
    EXPECT_EQ(context->mainWindow.innerWidth, 800.0);
    EXPECT_EQ(context->mainWindow.innerHeight, 600.0);
    EXPECT_TRUE(context->mainWindow.resizable);
    EXPECT_FALSE(context->mainWindow.centred);
    EXPECT_EQ(context->bundleIcons.front(), "icons/32x32.png");
    // Compares addresses, so the context must point at the shared embedded table; an equal copy
    // would not pass.
    EXPECT_EQ(context->resources, &embeddedResources());
}

// The icon's artwork: dark screen near the top, amber text lines near the bottom (row 23 of 32).
// Catches an image taken upside down from the .ico (whose rows run bottom up) or in BGR order.
TEST(BuildAppContext, TheWindowIconIsThe32PixelImageUprightInRgbaOrder) {
    const WindowIcon icon = embeddedWindowIcon();
    ASSERT_EQ(icon.width, 32u);
    ASSERT_EQ(icon.height, 32u);
    ASSERT_EQ(icon.rgba.size(), 4096u);
    // Rows follow one another with 4 bytes a pixel, so pixel(10, 23) starts at byte (23 * 32 + 10)
    // * 4 = 2984. In an upside-down image that place would hold row 8.
    const auto pixel = [&](unsigned x, unsigned y) { return &icon.rgba[(y * 32 + x) * 4]; };
    EXPECT_EQ(pixel(0, 0)[3], 0) << "the rounded corner is transparent";
    const auto* text = pixel(10, 23);
    EXPECT_GT(text[0], 200) << "amber has much red";
    EXPECT_LT(text[2], 150) << "and little blue";
    EXPECT_EQ(text[3], 255);
    const auto* screen = pixel(10, 8);
    EXPECT_LT(screen[0], 40);
    EXPECT_EQ(screen[3], 255);
}

TEST(BuildAppContext, FailsOnATableWithoutThePage) {
    const auto stream = testing::brotliStream("a{}");
    const std::vector<ResourceEntry> entries{{"/a.css", stream}};
    const auto context = buildAppContext(ResourceTable{entries}, embeddedWindowIcon());
    ASSERT_FALSE(context);
    EXPECT_EQ(context.failure().description, "the resource table has no /index.html");
}

TEST(BuildAppContext, FailsOnAnUnsortedTable) {
    const auto stream = testing::brotliStream("<html>");
    // The page is present here, so its absence cannot explain the failure; "/index.html" merely
    // stands before "/assets/a.js", which sorts first.
    const std::vector<ResourceEntry> entries{{"/index.html", stream}, {"/assets/a.js", stream}};
    EXPECT_FALSE(buildAppContext(ResourceTable{entries}, embeddedWindowIcon()));
}

TEST(BuildAppContext, FailsOnAWindowIconOfTheWrongSize) {
    WindowIcon icon = embeddedWindowIcon();
    // Shortens only this copy's view of the pixels to 100 bytes, while width and height still
    // claim 32 by 32.
    icon.rgba = icon.rgba.first(100);
    EXPECT_FALSE(buildAppContext(embeddedResources(), icon));
}

} // namespace
} // namespace kvx
