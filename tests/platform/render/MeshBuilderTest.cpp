/*
 * Checks the ready-made primitive shapes, the meshes merged from JSON part lists, and the
 * bookkeeping of Mesh itself. Two helpers carry the geometry: one compares a triangle's facing
 * with the normals at its corners, the other adds up area vectors, so that one missing or flipped
 * face leaves a remainder. The primitive, composite and mirrored-part tests run both on what
 * MeshBuilder returns. The others look at texture coordinates, lookups by name, error texts and
 * version numbers.
 */
#include "platform/render/MeshBuilder.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/ContentError.h"

namespace sb {
namespace {

// Every triangle has area, and its front side (Cross(b - a, c - a)) agrees with the normals of
// its three corners.
void ExpectConsistentWinding(const Mesh& mesh) {
    const auto& v = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& t = mesh.triangles();
    // The loop looks up normals by vertex index, so the sizes must match first. A failed ASSERT
    // leaves this helper but not the test that called it.
    ASSERT_EQ(n.size(), v.size());
    for (size_t i = 0; i < t.size(); i += 3) {
        Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        // The cross product's length is twice the triangle's area. A degenerate triangle has no
        // direction, so it must be caught before normalized() below.
        ASSERT_GT(face.magnitude(), 1e-7f) << mesh.name() << " triangle " << i / 3;
        for (int k = 0; k < 3; ++k) {
            // Smooth normals on a curved surface lean away from the flat face, so the limit is
            // loose: 0.1 still allows about 84 degrees between them.
            ASSERT_GT(Vector3::Dot(face.normalized(), n[t[i + k]]), 0.1f)
                << mesh.name() << " triangle " << i / 3 << " corner " << k;
        }
    }
}

// Sum of the triangles' area vectors: zero for a closed surface.
Vector3 AreaSum(const Mesh& mesh) {
    Vector3 sum;
    const auto& v = mesh.vertices();
    const auto& t = mesh.triangles();
    for (size_t i = 0; i < t.size(); i += 3) {
        // Half the cross product is the triangle's area times its unit facing, so faces of equal
        // area that look opposite ways cancel.
        sum += Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]) * 0.5f;
    }
    return sum;
}

struct PrimitiveCase {
    const char* name;
    Vector3 min, max;
    bool closed;
    // The 10 by 10 Plane facing up gives (0, 100, 0); the 1 by 1 Quad facing -z gives (0, 0, -1).
    Vector3 areaSum;  // open surfaces: area times facing
};

TEST(RenderMeshBuilder, PrimitivesHaveConsistentWindingAndBounds) {
    const PrimitiveCase cases[] = {
        {"Cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, {}},
        {"Sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, {}},
        {"Cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true, {}},
        {"Capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true, {}},
        {"Quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false, {0, 0, -1}},
        {"Plane", {-5, 0, -5}, {5, 0, 5}, false, {0, 100, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = MeshBuilder::Primitive(c.name);
        // Fatal, because the mesh is dereferenced from here on.
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->name(), c.name);
        EXPECT_TRUE(Vector3::Approximately(mesh->bounds().min, c.min, 1e-3f));
        EXPECT_TRUE(Vector3::Approximately(mesh->bounds().max, c.max, 1e-3f));
        ExpectConsistentWinding(*mesh);
        EXPECT_TRUE(Vector3::Approximately(AreaSum(*mesh), c.areaSum, 1e-3f));
        ASSERT_EQ(mesh->uvs().size(), mesh->vertexCount());
        for (size_t i = 0; i < mesh->vertexCount(); ++i) {
            // The winding check would accept a normal of length 0.5, so unit length is tested
            // separately.
            EXPECT_NEAR(mesh->normals()[i].magnitude(), 1.0f, 1e-4f);
            EXPECT_TRUE(mesh->uvs()[i].x >= 0 && mesh->uvs()[i].x <= 1 && mesh->uvs()[i].y >= 0 &&
                        mesh->uvs()[i].y <= 1);
        }
    }
}

// The Quad's front faces -z, towards a camera that looks along +z. Adding 0.5 to a corner's x and
// y must give its uv: (-0.5, -0.5) maps to (0, 0) and (0.5, 0.5) to (1, 1), so the picture is
// neither mirrored nor upside down.
TEST(RenderMeshBuilder, QuadShowsTextureUprightToACameraLookingAlongZ) {
    auto quad = MeshBuilder::Primitive("Quad");
    ASSERT_EQ(quad->vertexCount(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const Vector3& p = quad->vertices()[i];
        EXPECT_EQ(quad->uvs()[i], Vector2(p.x + 0.5f, p.y + 0.5f));
    }
}

TEST(RenderMeshBuilder, UnknownPrimitiveIsNullAndEachCallIsAFreshMesh) {
    EXPECT_EQ(MeshBuilder::Primitive("Torus"), nullptr);
    // Names are case-sensitive.
    EXPECT_EQ(MeshBuilder::Primitive("cube"), nullptr);
    auto a = MeshBuilder::Primitive("Cube");
    // If Primitive handed out one shared mesh, this would empty the Cube fetched on the next line.
    // Its 24 vertices are four for each of six faces.
    a->Clear();
    EXPECT_EQ(MeshBuilder::Primitive("Cube")->vertexCount(), 24u);
}

TEST(RenderMeshBuilder, CompositeMergesTransformedColouredParts) {
    Json j = ParseContentJson(R"({"parts": [
        {"primitive": "Cube", "position": [0, 1, 0], "euler": [0, 90, 0], "scale": [2, 1, 1],
         "color": [1, 0, 0]},
        {"primitive": "Sphere", "position": [3, 0, 0], "color": "#00ff0080"}
    ]})",
                              "test");
    auto mesh = MeshBuilder::FromJson(j, "content/meshes/Car.mesh.json");
    auto cube = MeshBuilder::Primitive("Cube"), sphere = MeshBuilder::Primitive("Sphere");
    // The mesh name is the file name without its folder and the .mesh.json ending.
    EXPECT_EQ(mesh->name(), "Car");
    ASSERT_EQ(mesh->vertexCount(), cube->vertexCount() + sphere->vertexCount());
    ASSERT_EQ(mesh->triangleCount(), cube->triangleCount() + sphere->triangleCount());
    // The yaw of 90 turns the cube's long x side onto z.
    EXPECT_TRUE(Vector3::Approximately(mesh->bounds().min, {-0.5f, -0.5f, -1}, 1e-3f));
    // The sphere at x 3 with radius 0.5 reaches 3.5, the cube raised by 1 reaches y 1.5, and the
    // cube's x length of 2, now along z, reaches 1.
    EXPECT_TRUE(Vector3::Approximately(mesh->bounds().max, {3.5f, 1.5f, 1}, 1e-3f));
    ExpectConsistentWinding(*mesh);
    EXPECT_TRUE(Vector3::Approximately(AreaSum(*mesh), {}, 1e-3f));
    ASSERT_EQ(mesh->colors().size(), mesh->vertexCount());
    // Parts are appended in list order, so the first vertex belongs to the cube and the last to
    // the sphere. A colour without alpha becomes opaque, and the hex alpha 80 is 128.
    EXPECT_EQ(mesh->colors().front(), Color32(255, 0, 0, 255));
    EXPECT_EQ(mesh->colors().back(), Color32(0, 255, 0, 128));
    // Second part's indices point at its own vertices.
    for (size_t i = cube->triangles().size(); i < mesh->triangles().size(); ++i) {
        EXPECT_GE(mesh->triangles()[i], cube->vertexCount());
    }
}

// An odd number of negative scale factors turns triangles inside out, an even number does not. The
// sphere has one, so its winding must be reversed; the cube has two, so its winding must stay.
TEST(RenderMeshBuilder, MirroredAndFlatPartsStillFaceOutwards) {
    Json j = ParseContentJson(R"({"parts": [
        {"primitive": "Sphere", "scale": [-1, 2, 1]},
        {"primitive": "Cube", "position": [5, 0, 0], "scale": [1, -1, -1]}
    ]})",
                              "test");
    auto mesh = MeshBuilder::FromJson(j, "mirror");
    ExpectConsistentWinding(*mesh);
    EXPECT_TRUE(Vector3::Approximately(AreaSum(*mesh), {}, 1e-3f));
    for (size_t i = 0; i < MeshBuilder::Primitive("Sphere")->vertexCount(); ++i) {
        // The winding check would also pass if faces and normals both pointed inwards. The sphere
        // is the first part and centred on the origin, so an outward normal has a positive dot
        // product with its own vertex position.
        EXPECT_GT(Vector3::Dot(mesh->normals()[i], mesh->vertices()[i]), 0.0f);
    }
}

TEST(RenderMeshBuilder, JsonErrorsNameFileAndField) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({})", "parts: missing field"},
        {R"({"parts": []})", "parts: expected at least 1"},
        {R"({"parts": [{"primitive": "Torus"}]})", "parts[0].primitive: unknown primitive"},
        {R"({"parts": [{"primitive": "Cube"}, {"primitive": "Cube", "scale": [1, 2]}]})",
         "parts[1].scale: expected 3 numbers"},
        {R"({"parts": [{"primitive": "Cube", "colour": [1, 0, 0]}]})",
         "parts[0].colour: unknown field"},
        {R"({"parts": [{"primitive": "Cube", "color": "red"}]})",
         "parts[0].color: expected a colour"},
        {R"({"parts": [{"primitive": "Cube", "euler": [0, "90", 0]}]})",
         "parts[0].euler: expected 3"},
    };
    for (const auto& [text, expected] : cases) {
        try {
            // The text is parsed under the name "t" but built under the mesh path, so finding that
            // path in the message shows that FromJson reported the error.
            MeshBuilder::FromJson(ParseContentJson(text, "t"), "content/meshes/Bad.mesh.json");
            // Reached when nothing was thrown. It is not fatal, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << text;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("content/meshes/Bad.mesh.json: ") +
                                                 expected),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST(RenderMesh, ChangesBumpVersionAndBadDataIsRejected) {
    Mesh mesh("m");
    uint64_t v = mesh.version();
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 2, -1}});
    EXPECT_GT(mesh.version(), v);
    // Bounds are taken per axis and are ready straight after SetVertices: here min z and max y
    // come from the third vertex, max x from the second.
    EXPECT_EQ(mesh.bounds().min, Vector3(0, 0, -1));
    EXPECT_EQ(mesh.bounds().max, Vector3(1, 2, 0));
    v = mesh.version();
    mesh.SetTriangles({0, 1, 2});
    EXPECT_GT(mesh.version(), v);
    v = mesh.version();
    mesh.SetColors(std::vector<Color>(3, Color::red()));
    EXPECT_GT(mesh.version(), v);
    EXPECT_EQ(mesh.colors()[0], Color32(255, 0, 0, 255));

    // With three vertices the highest valid index is 2. The next two calls fail because two
    // indices make no triangle and one normal cannot serve three vertices.
    EXPECT_THROW(mesh.SetTriangles({0, 1, 3}), std::invalid_argument);
    EXPECT_THROW(mesh.SetTriangles({0, 1}), std::invalid_argument);
    EXPECT_THROW(mesh.SetNormals({{0, 0, 1}}), std::invalid_argument);
    // A rejected call leaves the earlier triangle list in place.
    EXPECT_EQ(mesh.triangleCount(), 1u);

    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}});  // a new count drops what no longer fits
    EXPECT_EQ(mesh.triangleCount(), 0u);
    EXPECT_TRUE(mesh.colors().empty());
}

}  // namespace
}  // namespace sb
