/*
 * Holds the points, widths and colours of a line and works out the world box they cover. Setters
 * store their value and then call MarkChanged, so a new setter should do the same. WorldPositions
 * brings the points into world space, and bounds builds on its result. The registration at the end
 * exposes the same state by name through the same getters and setters.
 */
#include "platform/render/LineRenderer.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/RenderBounds.h"

namespace sb {

void LineRenderer::setPositionCount(int count) {
    positions_.resize(static_cast<size_t>(std::max(count, 0)));
    MarkChanged();
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    // A rejected index returns before MarkChanged, so nothing is reported as changed.
    if (index < 0 || index >= positionCount()) {
        log().Error("{}: LineRenderer.SetPosition: index {} outside 0..{}", gameObject().path(),
                    index, positionCount() - 1);
        return;
    }
    positions_[static_cast<size_t>(index)] = position;
    MarkChanged();
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3::zero();
    return positions_[static_cast<size_t>(index)];
}

void LineRenderer::setPositions(std::vector<Vector3> positions) {
    positions_ = std::move(positions);
    MarkChanged();
}

void LineRenderer::setStartWidth(float width) {
    startWidth_ = width;
    MarkChanged();
}

void LineRenderer::setEndWidth(float width) {
    endWidth_ = width;
    MarkChanged();
}

void LineRenderer::SetWidth(float start, float end) {
    startWidth_ = start;
    endWidth_ = end;
    MarkChanged();
}

void LineRenderer::setStartColor(const Color& color) {
    startColor_ = color;
    MarkChanged();
}

void LineRenderer::setEndColor(const Color& color) {
    endColor_ = color;
    MarkChanged();
}

void LineRenderer::SetColors(const Color& start, const Color& end) {
    startColor_ = start;
    endColor_ = end;
    MarkChanged();
}

// The stored points are not converted; the same numbers are simply read in the other space from
// now on.
void LineRenderer::setUseWorldSpace(bool on) {
    useWorldSpace_ = on;
    MarkChanged();
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (useWorldSpace_) return positions_;
    std::vector<Vector3> out;
    out.reserve(positions_.size());
    // Uses the transform as it is at the time of the call, so the result goes stale once the
    // object moves.
    for (const Vector3& p : positions_)
        out.push_back(transform().TransformPoint(p));
    return out;
}

Renderer::Bounds LineRenderer::bounds() const {
    std::vector<Vector3> points = WorldPositions();
    // Without points the box has zero size at the object's position. This also guards the front()
    // calls below.
    if (points.empty()) {
        Vector3 p = transform().position();
        return {p, p};
    }
    // Starting from the first point, not from zero, keeps the world origin out of the box.
    Bounds b{points.front(), points.front()};
    for (const Vector3& p : points)
        RenderBounds::Encapsulate(b, p);
    // The strip turns towards the camera, so its width can point along any axis and the margin
    // goes on all three. Widths 1 and 3 give 1.5 on every side.
    float half = std::max(startWidth_, endWidth_) * 0.5f;
    b.min -= Vector3(half, half, half);
    b.max += Vector3(half, half, half);
    return b;
}

SB_REGISTER_COMPONENT(LineRenderer) {
    t.Base<Renderer>();
    t.Property("positions", &LineRenderer::positions, &LineRenderer::setPositions);
    t.Property("startWidth", &LineRenderer::startWidth, &LineRenderer::setStartWidth);
    t.Property("endWidth", &LineRenderer::endWidth, &LineRenderer::setEndWidth);
    t.Property("startColor", &LineRenderer::startColor, &LineRenderer::setStartColor);
    t.Property("endColor", &LineRenderer::endColor, &LineRenderer::setEndColor);
    t.Property("useWorldSpace", &LineRenderer::useWorldSpace, &LineRenderer::setUseWorldSpace);
}

}  // namespace sb
