#pragma once
// Built-in primitive meshes and composite meshes made of primitives (vehicles, props).
//
// Primitives, all centred on the origin, with normals and uvs, front faces as described in Mesh.h:
//   "Cube"      1 x 1 x 1, 24 vertices (4 per face), each face's uvs span 0..1
//   "Sphere"    radius 0.5, 24 segments around y, 16 rings
//   "Cylinder"  radius 0.5, height 2 along y (y from -1 to 1), flat caps
//   "Capsule"   radius 0.5, height 2 along y: two half spheres joined by a cylinder of height 1
//   "Quad"      1 x 1 in the xy plane facing -z, so a camera looking along +z sees its front;
//               uv (0, 0) at (-0.5, -0.5), u along +x, v along +y
//   "Plane"     10 x 10 in the xz plane facing +y, 10 x 10 cells; u along +x, v along +z
// Primitive() builds a fresh mesh per call; the caller owns and may change it.
//
// A composite mesh file (content/meshes/NAME.mesh.json) lists parts merged into one mesh:
//   { "parts": [ { "primitive": "Cube", "position": [0, 0.5, 0], "euler": [0, 0, 0],
//                  "scale": [1.8, 0.6, 4], "color": "#d03020" }, ... ] }
// Each part is scaled, then rotated by its euler angles (degrees, z then x then y), then moved
// to its position. Defaults: position 0, euler 0, scale 1, colour white. Every vertex of a part
// carries the part's colour. A part with a negative scale is mirrored: its triangles are flipped
// so that they still face outwards.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Json.h"
#include "platform/render/Mesh.h"

namespace sb {

class MeshBuilder {
public:
    // The primitive named `name` (as listed above), or nullptr for an unknown name.
    static std::shared_ptr<Mesh> Primitive(std::string_view name);
    static const std::vector<std::string_view>& PrimitiveNames();

    // Builds the composite mesh described by `definition`, named after `source` without its folder
    // and ".mesh.json". Throws ContentError naming `source` and the field on bad input.
    static std::shared_ptr<Mesh> FromJson(const Json& definition, std::string_view source);
};

}  // namespace sb
