// The game view's fit into drawable areas of every shape, and its point mapping both ways.
#include <gtest/gtest.h>

#include "platform/input/GameView.h"

namespace sb {
namespace {

TEST(GameView, FitsCentredWithBarsAndKeepsTwoToThree) {
    struct Case {
        int width, height;
        Rect view;
    };
    const Case cases[] = {
        {640, 960, {0, 0, 640, 960}},       // the default window: no bars
        {1280, 1920, {0, 0, 1280, 1920}},   // high density: no bars
        {1000, 600, {300, 0, 400, 600}},    // wide: bars left and right
        {400, 900, {0, 150, 400, 600}},     // tall: bars above and below
        {1920, 1080, {600, 0, 720, 1080}},  // full screen on a wide display
        {641, 960, {0, 0, 640, 960}},       // one odd column: the bar is rounded down
        {1, 1, {0, 0, 1, 1}},               // never below one pixel
        {0, 600, {}},                       // no area: no view
        {800, -1, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameView::Fit(c.width, c.height), c.view) << c.width << "x" << c.height;
    }
}

TEST(GameView, MapsPointsBothWays) {
    const Rect view = GameView::Fit(1000, 600);
    const Vector2 corner = GameView::ToDrawable(view, {GameView::kWidth, GameView::kHeight});
    EXPECT_FLOAT_EQ(corner.x, 700.0f);
    EXPECT_FLOAT_EQ(corner.y, 600.0f);
    const Vector2 back = GameView::ToView(view, {450.0f, 123.0f});
    const Vector2 again = GameView::ToDrawable(view, back);
    EXPECT_FLOAT_EQ(again.x, 450.0f);
    EXPECT_FLOAT_EQ(again.y, 123.0f);
    EXPECT_LT(GameView::ToView(view, {100.0f, 300.0f}).x, 0.0f) << "a bar lies outside the view";
}

}  // namespace
}  // namespace sb
