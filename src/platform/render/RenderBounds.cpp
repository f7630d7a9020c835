/*
 * Computes a world-space box by transforming all eight corners, since rotation can make any of
 * them extreme.
 */
#include "platform/render/RenderBounds.h"

#include <glm/vec4.hpp>

namespace sb {

Mesh::Bounds RenderBounds::Transformed(const Mesh::Bounds& local, const glm::mat4& localToWorld) {
    Mesh::Bounds out;
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the sides: 5 (binary 101) gives max x, min y, max z.
        glm::vec4 corner((i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                         (i & 4) ? local.max.z : local.min.z, 1.0f);
        Vector3 p(glm::vec3(localToWorld * corner));
        if (i == 0) {
            out = {p, p};
        } else {
            Encapsulate(out, p);
        }
    }
    return out;
}

}  // namespace sb
