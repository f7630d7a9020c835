#include "platform/input/GameView.h"

#include <algorithm>

namespace sb {

Rect GameView::Fit(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    // Integer maths keeps the proportion exact where it can: the width that the full height
    // allows, else the height that the full width allows.
    const long long wantWidth = static_cast<long long>(height) * kWidth / kHeight;
    int w = width, h = height;
    if (wantWidth <= width) {
        w = static_cast<int>(std::max(1LL, wantWidth));
    } else {
        h = static_cast<int>(std::max(1LL, static_cast<long long>(width) * kHeight / kWidth));
    }
    return {static_cast<float>((width - w) / 2), static_cast<float>((height - h) / 2),
            static_cast<float>(w), static_cast<float>(h)};
}

Vector2 GameView::ToView(const Rect& view, const Vector2& drawable) {
    if (view.width <= 0 || view.height <= 0) return drawable;
    return {(drawable.x - view.x) * kWidth / view.width,
            (drawable.y - view.y) * kHeight / view.height};
}

Vector2 GameView::ToDrawable(const Rect& view, const Vector2& point) {
    return {view.x + point.x * view.width / kWidth, view.y + point.y * view.height / kHeight};
}

}  // namespace sb
