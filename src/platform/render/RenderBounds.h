#pragma once
// Box arithmetic shared by the renderers' bounds().
#include <glm/mat4x4.hpp>

#include "platform/render/Mesh.h"

namespace sb {

struct RenderBounds {
    // The axis-aligned box around `local`'s eight corners carried through `localToWorld`.
    static Mesh::Bounds Transformed(const Mesh::Bounds& local, const glm::mat4& localToWorld);
    // `b` grown to take in `p`.
    static void Encapsulate(Mesh::Bounds& b, const Vector3& p) {
        b.min = Vector3::Min(b.min, p);
        b.max = Vector3::Max(b.max, p);
    }
};

}  // namespace sb
