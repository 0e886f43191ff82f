#include "ui/controls/shadow_image.h"

#include <gtest/gtest.h>

using namespace ui;

namespace {

int alphaAt(const QImage& image, int x, int y) {
    return qAlpha(image.pixel(x, y));
}

} // namespace

TEST(ShadowImage, FrameAndImageAgreeForEveryElevation) {
    struct Case {
        const char* name;
        int elevation;
        double radius;
        bool fullWidth;
        double width;
        double height;
    };
    const Case cases[] = {
        {"card row", 2, 4, false, 800, 52},     {"home header", 4, 0, true, 1200, 112},
        {"round button", 6, 28, false, 56, 56}, {"elevation 1", 1, 2, false, 300, 40},
        {"elevation 8", 8, 8, false, 400, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ShadowFrame frame = shadowFrame(c.elevation, c.radius, c.fullWidth, c.width, c.height);
        const QImage image = shadowImage(c.elevation, c.radius, c.fullWidth, frame.surface);
        ASSERT_EQ(image.size(), frame.imageSize);
        // One row and one column stretched between the borders.
        EXPECT_EQ(frame.borderLeft + frame.borderRight + 1, image.width());
        EXPECT_EQ(frame.borderTop + frame.borderBottom + 1, image.height());
        EXPECT_LE(frame.surface.width(), std::lround(c.width));
        EXPECT_LE(frame.surface.height(), std::lround(c.height));

        // Left and right mirror each other.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width() / 2; ++x)
                ASSERT_EQ(alphaAt(image, x, y), alphaAt(image, image.width() - 1 - x, y)) << x << "," << y;
        // Nothing at the image's edge, the strongest under the surface's middle.
        for (int x = 0; x < image.width(); ++x) {
            EXPECT_LE(alphaAt(image, x, 0), 1);
            EXPECT_LE(alphaAt(image, x, image.height() - 1), 1);
        }
        for (int y = 0; y < image.height(); ++y)
            EXPECT_LE(alphaAt(image, 0, y), 1);
        // The three shadows at full strength over each other under a large surface's middle:
        // 1 - 0.8 * 0.86 * 0.88 of black.
        const int centre = alphaAt(image, frame.borderLeft, frame.borderTop);
        if (frame.surface.width() < c.width && frame.surface.height() < c.height)
            EXPECT_NEAR(centre, std::lround((1 - 0.8 * 0.86 * 0.88) * 255), 1);
        else
            EXPECT_GT(centre, 0);
        // The shadow falls below the surface: stronger under its bottom edge than over its top.
        const int top = static_cast<int>(frame.margins.top());
        const int bottom = top + frame.surface.height() - 1;
        EXPECT_GT(alphaAt(image, frame.borderLeft, bottom + 1), alphaAt(image, frame.borderLeft, top - 1));
    }
}

TEST(ShadowImage, MiddleIsUniformWhereTheNinePatchStretches) {
    // A surface larger than the image: the stretched row and column must match their neighbours
    // across the whole surface, else a long row's shadow would show a seam.
    const ShadowFrame frame = shadowFrame(2, 4, false, 900, 60);
    const QImage image = shadowImage(2, 4, false, frame.surface);
    ASSERT_LT(frame.surface.width(), 900);
    ASSERT_LT(frame.surface.height(), 60);
    for (int y = 0; y < image.height(); ++y)
        for (int dx : {-1, 1})
            EXPECT_EQ(alphaAt(image, frame.borderLeft, y), alphaAt(image, frame.borderLeft + dx, y)) << y;
    for (int x = 0; x < image.width(); ++x)
        for (int dy : {-1, 1})
            EXPECT_EQ(alphaAt(image, x, frame.borderTop), alphaAt(image, x, frame.borderTop + dy)) << x;
}

TEST(ShadowImage, FullWidthReachesBeyondTheEnds) {
    const ShadowFrame rounded = shadowFrame(4, 0, false, 1200, 112);
    const ShadowFrame full = shadowFrame(4, 0, true, 1200, 112);
    EXPECT_GT(full.margins.left(), rounded.margins.left());
    EXPECT_EQ(full.margins.top(), rounded.margins.top());
    // At the surface's end the shadow below it is already at the strength of its middle.
    const QImage image = shadowImage(4, 0, true, full.surface);
    const int below = static_cast<int>(full.margins.top()) + full.surface.height() + 1;
    EXPECT_EQ(alphaAt(image, static_cast<int>(full.margins.left()), below),
              alphaAt(image, full.borderLeft, below));
}

TEST(ShadowImage, IdsRoundTripAndBadIdsGiveNothing) {
    const QString id = shadowImageId(6, 28, false, QSize(56, 56));
    const auto key = parseShadowImageId(id);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->elevation, 6);
    EXPECT_DOUBLE_EQ(key->radius, 28);
    EXPECT_FALSE(key->fullWidth);
    EXPECT_EQ(key->surface, QSize(56, 56));
    EXPECT_EQ(shadowImageId(4, 0, true, QSize(30, 30)), "4/0/1/30x30");
    for (const char* bad :
         {"", "3/0/0/10x10", "2/4/0/10", "2/4/0/0x10", "2/x/0/10x10", "2/4/0/99999x10", "2/4/0/10x10/1"})
        EXPECT_FALSE(parseShadowImageId(QString::fromLatin1(bad))) << bad;
    EXPECT_TRUE(shadowFrame(3, 0, false, 100, 100).imageSize.isEmpty());
    EXPECT_TRUE(shadowImage(2, 4, false, QSize(0, 10)).isNull());
}
