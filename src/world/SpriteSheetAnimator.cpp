/*
 * Turns game time into one cell of a texture sheet and writes that cell's offset and scale to the
 * renderer's material, keeping no state between frames.
 */
#include "world/SpriteSheetAnimator.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "shared/Identifiers.h"

namespace sb {

SpriteSheetAnimator::Cell SpriteSheetAnimator::CellAt(float t) const {
    const long long cols = columns > 0 ? columns : 1;
    const long long rws = rows > 0 ? rows : 1;
    // With 24 columns, 1 row and 10 cells per second, t = 2.55 gives index 25, which wraps to cell
    // 1 and the offset (1/24, 0).
    const long long frame =
        static_cast<long long>(std::trunc(static_cast<double>(t) * framesPerSecond));
    long long cell = frame % (cols * rws);
    // The remainder of a negative index is negative in C++, so one whole sheet is added to bring
    // it back into range.
    if (cell < 0) cell += cols * rws;
    const Vector2 size{1.0f / static_cast<float>(cols), 1.0f / static_cast<float>(rws)};
    const auto u = static_cast<float>(cell % cols);
    const auto v = static_cast<float>(cell / cols);
    // Rows count from the top but texture offsets from the bottom: with 4 rows, row 0 gets 0.75
    // and row 3 gets 0.
    return {{u * size.x, 1.0f - size.y - v * size.y}, size};
}

void SpriteSheetAnimator::SpriteSheetUpdate() {
    auto* renderer = GetComponent<Renderer>();
    if (!renderer) return;
    const Cell cell = CellAt(time().time());
    const std::shared_ptr<Material> material = renderer->material();
    material->SetTextureOffset(ids::TexturePropertyA, cell.offset);
    material->SetTextureScale(ids::TexturePropertyA, cell.scale);
}

SB_REGISTER_COMPONENT(SpriteSheetAnimator) {
    t.Field("columns", &SpriteSheetAnimator::columns);
    t.Field("rows", &SpriteSheetAnimator::rows);
    t.Field("framesPerSecond", &SpriteSheetAnimator::framesPerSecond);
    t.Update(&SpriteSheetAnimator::SpriteSheetUpdate);
}

}  // namespace sb
