#include "platform/render/MeshBuilder.h"

#include <cmath>
#include <functional>
#include <string>

#include <fmt/format.h>

#include "platform/core/Mathf.h"
#include "platform/core/Quaternion.h"
#include "platform/render/AssetReader.h"

namespace sb {

namespace {

constexpr int kSegments = 24;  // around the y axis (sphere, cylinder, capsule)
constexpr int kRings = 16;     // pole to pole (sphere, capsule)

struct Geometry {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<uint32_t> triangles;

    uint32_t Add(const Vector3& p, const Vector3& n, const Vector2& uv) {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<uint32_t>(positions.size() - 1);
    }
    // Adds a triangle unless two of its corners coincide (the rows at a sphere's poles).
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const Vector3 &pa = positions[a], &pb = positions[b], &pc = positions[c];
        if (pa == pb || pb == pc || pa == pc) return;
        triangles.insert(triangles.end(), {a, b, c});
    }
    // A grid of (columns + 1) x (rows + 1) vertices added row by row from `first`, laid out so
    // that, seen from the front, u (the column) runs to the right and v (the row) runs up.
    void Grid(uint32_t first, int columns, int rows) {
        auto at = [&](int c, int r) {
            return first + static_cast<uint32_t>(r * (columns + 1) + c);
        };
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                Triangle(at(c, r), at(c, r + 1), at(c + 1, r));
                Triangle(at(c + 1, r), at(c, r + 1), at(c + 1, r + 1));
            }
        }
    }
    std::shared_ptr<Mesh> ToMesh(std::string name) const {
        auto mesh = std::make_shared<Mesh>(std::move(name));
        mesh->SetVertices(positions);
        mesh->SetNormals(normals);
        mesh->SetUVs(uvs);
        mesh->SetTriangles(triangles);
        return mesh;
    }
};

// A flat rectangle centred at `center` facing `normal`; seen from the front `right` runs to the
// right and `up` up; its size is 2|right| x 2|up|, divided into columns x rows cells.
void AddFace(Geometry& g, const Vector3& center, const Vector3& normal, const Vector3& right,
             const Vector3& up, int columns, int rows) {
    auto first = static_cast<uint32_t>(g.positions.size());
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= columns; ++c) {
            float u = static_cast<float>(c) / columns, v = static_cast<float>(r) / rows;
            g.Add(center + right * (u * 2 - 1) + up * (v * 2 - 1), normal, {u, v});
        }
    }
    g.Grid(first, columns, rows);
}

std::shared_ptr<Mesh> Cube() {
    Geometry g;
    struct Face {
        Vector3 normal, up;
    };
    const Face faces[] = {{Vector3::forward(), Vector3::up()}, {Vector3::back(), Vector3::up()},
                          {Vector3::right(), Vector3::up()},   {Vector3::left(), Vector3::up()},
                          {Vector3::up(), Vector3::forward()}, {Vector3::down(), Vector3::back()}};
    for (const Face& f : faces) {
        // Looking at the face means looking along -normal; right = up x forward (left-handed).
        Vector3 right = Vector3::Cross(f.up, -f.normal);
        AddFace(g, f.normal * 0.5f, f.normal, right * 0.5f, f.up * 0.5f, 1, 1);
    }
    return g.ToMesh("Cube");
}

// A surface of revolution around y: a profile of (radius, y, normal angle from the equator)
// points from bottom to top swept through kSegments. u runs once around, v along the profile by
// arc length.
struct ProfilePoint {
    float radius, y, latitude;  // latitude in radians: the normal's angle above the xz plane
};

void AddRevolution(Geometry& g, const std::vector<ProfilePoint>& profile) {
    std::vector<float> arc(profile.size(), 0.0f);
    for (size_t i = 1; i < profile.size(); ++i) {
        float dr = profile[i].radius - profile[i - 1].radius, dy = profile[i].y - profile[i - 1].y;
        arc[i] = arc[i - 1] + std::sqrt(dr * dr + dy * dy);
    }
    auto first = static_cast<uint32_t>(g.positions.size());
    for (size_t r = 0; r < profile.size(); ++r) {
        const ProfilePoint& p = profile[r];
        for (int s = 0; s <= kSegments; ++s) {
            // Angle measured from +x towards +z: seen from outside, that runs to the right.
            float a = 2.0f * Mathf::PI * static_cast<float>(s % kSegments) / kSegments;
            Vector3 around{std::cos(a), 0.0f, std::sin(a)};
            Vector3 normal = around * std::cos(p.latitude) + Vector3::up() * std::sin(p.latitude);
            g.Add(Vector3{around.x * p.radius, p.y, around.z * p.radius}, normal.normalized(),
                  {static_cast<float>(s) / kSegments, arc[r] / arc.back()});
        }
    }
    g.Grid(first, kSegments, static_cast<int>(profile.size()) - 1);
}

// A half-sphere ring profile from latitude `from` to `to` (radians), centred at height `y`.
void AppendArc(std::vector<ProfilePoint>& profile, float from, float to, int steps, float y) {
    for (int i = 0; i <= steps; ++i) {
        float lat = from + (to - from) * static_cast<float>(i) / steps;
        float radius = std::fabs(lat) >= Mathf::PI * 0.5f - 1e-6f ? 0.0f : 0.5f * std::cos(lat);
        profile.push_back({radius, y + 0.5f * std::sin(lat), lat});
    }
}

std::shared_ptr<Mesh> Sphere() {
    Geometry g;
    std::vector<ProfilePoint> profile;
    AppendArc(profile, -Mathf::PI * 0.5f, Mathf::PI * 0.5f, kRings, 0.0f);
    AddRevolution(g, profile);
    return g.ToMesh("Sphere");
}

std::shared_ptr<Mesh> Capsule() {
    Geometry g;
    std::vector<ProfilePoint> profile;
    AppendArc(profile, -Mathf::PI * 0.5f, 0.0f, kRings / 2, -0.5f);
    AppendArc(profile, 0.0f, Mathf::PI * 0.5f, kRings / 2, 0.5f);
    AddRevolution(g, profile);
    return g.ToMesh("Capsule");
}

// A flat disc cap of radius 0.5 at height y facing up (+y) or down.
void AddCap(Geometry& g, float y, bool up) {
    Vector3 normal = up ? Vector3::up() : Vector3::down();
    uint32_t center = g.Add({0, y, 0}, normal, {0.5f, 0.5f});
    auto first = static_cast<uint32_t>(g.positions.size());
    for (int s = 0; s < kSegments; ++s) {
        float a = 2.0f * Mathf::PI * static_cast<float>(s) / kSegments;
        float c = std::cos(a), sn = std::sin(a);
        g.Add({0.5f * c, y, 0.5f * sn}, normal, {0.5f + 0.5f * c, 0.5f + (up ? 0.5f : -0.5f) * sn});
    }
    for (int s = 0; s < kSegments; ++s) {
        uint32_t a = first + static_cast<uint32_t>(s);
        uint32_t b = first + static_cast<uint32_t>((s + 1) % kSegments);
        // The ring runs from +x towards +z: clockwise seen from below, anticlockwise from above.
        if (up) {
            g.Triangle(center, b, a);
        } else {
            g.Triangle(center, a, b);
        }
    }
}

std::shared_ptr<Mesh> Cylinder() {
    Geometry g;
    AddRevolution(g, {{0.5f, -1.0f, 0.0f}, {0.5f, 1.0f, 0.0f}});
    AddCap(g, 1.0f, true);
    AddCap(g, -1.0f, false);
    return g.ToMesh("Cylinder");
}

std::shared_ptr<Mesh> Quad() {
    Geometry g;
    AddFace(g, Vector3::zero(), Vector3::back(), Vector3::right() * 0.5f, Vector3::up() * 0.5f, 1,
            1);
    return g.ToMesh("Quad");
}

std::shared_ptr<Mesh> Plane() {
    Geometry g;
    AddFace(g, Vector3::zero(), Vector3::up(), Vector3::right() * 5.0f, Vector3::forward() * 5.0f,
            10, 10);
    return g.ToMesh("Plane");
}

struct PrimitiveEntry {
    std::string_view name;
    std::shared_ptr<Mesh> (*build)();
};

constexpr PrimitiveEntry kPrimitives[] = {{"Cube", Cube},         {"Sphere", Sphere},
                                          {"Cylinder", Cylinder}, {"Capsule", Capsule},
                                          {"Quad", Quad},         {"Plane", Plane}};

}  // namespace

std::shared_ptr<Mesh> MeshBuilder::Primitive(std::string_view name) {
    for (const auto& entry : kPrimitives) {
        if (entry.name == name) return entry.build();
    }
    return nullptr;
}

const std::vector<std::string_view>& MeshBuilder::PrimitiveNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> n;
        for (const auto& entry : kPrimitives)
            n.push_back(entry.name);
        return n;
    }();
    return names;
}

std::shared_ptr<Mesh> MeshBuilder::FromJson(const Json& definition, std::string_view source) {
    AssetReader root(definition, source);
    root.CheckKeys({"parts"});
    const Json& parts = root.Array("parts", 1);

    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uvs;
    std::vector<Color32> colors;
    std::vector<uint32_t> triangles;
    for (size_t i = 0; i < parts.size(); ++i) {
        AssetReader part = root.Element("parts", i);
        part.CheckKeys({"primitive", "position", "euler", "scale", "color"});
        std::string name = part.String("primitive");
        std::shared_ptr<Mesh> mesh = Primitive(name);
        if (!mesh) part.Fail("primitive", fmt::format("unknown primitive '{}'", name));
        Vector3 position = part.Vector3Field("position", Vector3::zero());
        Quaternion rotation = Quaternion::Euler(part.Vector3Field("euler", Vector3::zero()));
        Vector3 scale = part.Vector3Field("scale", Vector3::one());
        Color32 color = Color32::FromColor(part.ColorField("color", Color::white()));

        // Normals go through the cofactor of the scale (the inverse transpose times the
        // determinant), which also stays finite for a zero scale; a mirroring scale flips the
        // triangles and the cofactor's sign together.
        float det = scale.x * scale.y * scale.z;
        Vector3 cofactor{scale.y * scale.z, scale.x * scale.z, scale.x * scale.y};
        if (det < 0) cofactor = -cofactor;
        auto base = static_cast<uint32_t>(positions.size());
        for (size_t v = 0; v < mesh->vertexCount(); ++v) {
            positions.push_back(position + rotation * Vector3::Scale(mesh->vertices()[v], scale));
            normals.push_back(
                (rotation * Vector3::Scale(mesh->normals()[v], cofactor)).normalized());
            uvs.push_back(mesh->uvs()[v]);
            colors.push_back(color);
        }
        const auto& tris = mesh->triangles();
        for (size_t t = 0; t < tris.size(); t += 3) {
            if (det < 0) {
                triangles.insert(triangles.end(),
                                 {base + tris[t], base + tris[t + 2], base + tris[t + 1]});
            } else {
                triangles.insert(triangles.end(),
                                 {base + tris[t], base + tris[t + 1], base + tris[t + 2]});
            }
        }
    }
    auto mesh = std::make_shared<Mesh>(AssetReader::NameFromSource(source, ".mesh.json"));
    mesh->SetVertices(std::move(positions));
    mesh->SetNormals(std::move(normals));
    mesh->SetUVs(std::move(uvs));
    mesh->SetColors(std::move(colors));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

}  // namespace sb
