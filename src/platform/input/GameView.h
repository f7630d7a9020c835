#pragma once
// The game's screen: a fixed portrait view of kWidth × kHeight pixels (2 : 3, as a phone held
// upright), the same in the headless runner and on the desktop. Cameras' viewport rects, screen
// textures and texts, touches and Input::screenWidth/screenHeight are all in these pixels. The
// desktop fits the view into any window, centred, as large as it goes with the window's
// proportions kept, and leaves bars at the sides or top and bottom (pillarbox / letterbox).
#include "platform/core/Geometry.h"
#include "platform/core/Vector2.h"

namespace sb {

class GameView {
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 960;

    // The view's rectangle inside a drawable area of `width` × `height` pixels (origin bottom
    // left), in whole pixels; an empty area gives an empty rectangle.
    static Rect Fit(int width, int height);

    // A point in drawable pixels (origin bottom left) as a point in view pixels, for the view
    // rectangle `view`; points in the bars map outside 0..kWidth × 0..kHeight.
    static Vector2 ToView(const Rect& view, const Vector2& drawable);
    // The inverse: a point in view pixels as a point in drawable pixels.
    static Vector2 ToDrawable(const Rect& view, const Vector2& point);
};

}  // namespace sb
