#pragma once
// Plays a texture sheet of equal cells as a frame animation by moving and scaling TexturePropertyA
// on its renderer's own material: cells run left to right along the top row, then row by row
// downward, `framesPerSecond` cells per second of game time. Columns or rows of 0 or less count
// as 1.
#include "platform/core/Behaviour.h"
#include "platform/core/Vector2.h"

namespace sb {

class SpriteSheetAnimator : public Behaviour {
public:
    int columns = 24;
    int rows = 1;
    float framesPerSecond = 10.0f;

    // Per-frame message.
    void SpriteSheetUpdate();

    struct Cell {
        Vector2 offset;
        Vector2 scale;
    };
    // The texture offset and scale of the cell shown at game time `t`.
    Cell CellAt(float t) const;
};

}  // namespace sb
