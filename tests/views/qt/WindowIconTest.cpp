#include "views/qt/WindowIcon.h"

#include <QSet>
#include <gtest/gtest.h>

namespace tb {
namespace {

TEST(WindowIconTest, ThirtyTwoPixelIconUsesSixteenColoursAndIsDrawn) {
    const QImage icon = windowIconImage(32);
    ASSERT_EQ(icon.size(), QSize(32, 32));
    EXPECT_LE(icon.colorCount(), 16);
    QSet<QRgb> used;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            used.insert(icon.pixel(x, y));
        }
    }
    EXPECT_LE(used.size(), 16);
    EXPECT_GE(used.size(), 6); // tile, disc, hole, note, and their edges
    // Corners outside the rounded tile are transparent; the centre is the disc's hole.
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(13, 14)), 255);
}

TEST(WindowIconTest, LargeSizesKeepTheSameDrawing) {
    const QImage big = windowIconImage(256);
    const QImage small = windowIconImage(32);
    ASSERT_EQ(big.size(), QSize(256, 256));
    // Sampled at the same places, the two sizes agree on what is tile and what is note.
    const QImage scaled = big.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int close = 0;
    for (int y = 2; y < 30; y += 3) {
        for (int x = 2; x < 30; x += 3) {
            const QColor a = QColor::fromRgba(scaled.pixel(x, y));
            const QColor b = QColor::fromRgba(small.pixel(x, y));
            close += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                                 std::abs(a.blue() - b.blue()) <
                             120
                         ? 1
                         : 0;
        }
    }
    EXPECT_GE(close, 80); // of 100 samples
    EXPECT_FALSE(windowIcon().isNull());
}

} // namespace
} // namespace tb
