#pragma once
// A camera-facing strip through a list of points. Width and colour run linearly from the first
// point (startWidth, startColor) to the last (endWidth, endColor); widths are in world units.
// Points are world positions when `useWorldSpace`, else local to the object's transform. The
// strip is drawn with the renderer's material (Renderer::sharedMaterial / material()).
//
// An index outside [0, positionCount()) passed to SetPosition is logged as an error and ignored.
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector3.h"
#include "platform/render/Renderer.h"

namespace sb {

class LineRenderer : public Renderer {
public:
    LineRenderer() = default;
    LineRenderer(const LineRenderer& o) = default;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Keeps the first points; new points are at the origin. A negative count gives none.
    void setPositionCount(int count);
    void SetVertexCount(int count) { setPositionCount(count); }
    void SetPosition(int index, const Vector3& position);
    // The origin for an index out of range.
    Vector3 GetPosition(int index) const;
    const std::vector<Vector3>& positions() const { return positions_; }
    void setPositions(std::vector<Vector3> positions);

    float startWidth() const { return startWidth_; }
    void setStartWidth(float width);
    float endWidth() const { return endWidth_; }
    void setEndWidth(float width);
    void SetWidth(float start, float end);
    Color startColor() const { return startColor_; }
    void setStartColor(const Color& color);
    Color endColor() const { return endColor_; }
    void setEndColor(const Color& color);
    void SetColors(const Color& start, const Color& end);
    bool useWorldSpace() const { return useWorldSpace_; }
    void setUseWorldSpace(bool on);

    // The points in world space (allocates; for bounds and tests, not for per-frame drawing).
    std::vector<Vector3> WorldPositions() const;
    // Around every point, grown by half the larger width.
    Bounds bounds() const override;

private:
    std::vector<Vector3> positions_;
    float startWidth_ = 1.0f;
    float endWidth_ = 1.0f;
    Color startColor_ = Color::white();
    Color endColor_ = Color::white();
    bool useWorldSpace_ = true;
};

}  // namespace sb
