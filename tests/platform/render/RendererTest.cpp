// Renderers: own material copies, copies made by Instantiate, registration, bounds, lines.
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include "TestEngine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ShaderLibrary.h"

namespace sb {
namespace {

// Gives a test its own engine and one material that the renderers from AddRenderer share, so a
// change leaking from one renderer into the shared material becomes visible.
class RendererMaterials : public testing::Test {
protected:
    MeshRenderer& AddRenderer(const char* name) {
        auto* r = engine_->scene().CreateObject(name).AddComponent<MeshRenderer>();
        r->setSharedMaterial(shared_);
        return *r;
    }
    // Must stay declared before shared_, whose initialiser asks the engine for a shader.
    std::unique_ptr<Engine> engine_ = test::MakeEngine();
    std::shared_ptr<Material> shared_ =
        std::make_shared<Material>(engine_->shaders().Find("Unlit/Color"), "Paint");
};

TEST_F(RendererMaterials, OwnCopyIsMadeOnceAndLeavesTheSharedMaterialAlone) {
    MeshRenderer& a = AddRenderer("A");
    MeshRenderer& b = AddRenderer("B");
    uint64_t before = a.version();

    // The first call makes the copy; later calls must return the same one, or changes made through
    // it would be lost.
    std::shared_ptr<Material> own = a.material();
    own->SetColor(Color::red());

    EXPECT_NE(own, shared_);
    EXPECT_EQ(a.material(), own);
    EXPECT_EQ(own->shaderName(), "Unlit/Color");
    EXPECT_GT(a.version(), before);
    EXPECT_EQ(a.sharedMaterial(), shared_);
    EXPECT_EQ(shared_->color(), Color::white());
    // Drawing prefers the renderer's own copy and otherwise takes the shared material, so b is
    // untouched by what a did.
    EXPECT_EQ(a.drawMaterial(0), own.get());
    EXPECT_EQ(b.drawMaterial(0), shared_.get());
    // Asks without creating a copy, which material() would do.
    EXPECT_FALSE(b.hasOwnMaterial(0));

    // A new shared material replaces the own copy of its slot.
    auto other = std::make_shared<Material>(nullptr, "Other");
    a.setSharedMaterial(other);
    EXPECT_EQ(a.drawMaterial(0), other.get());
    // A fresh copy, now made from other. The old one is still held here, so its address cannot be
    // reused and the comparison means something.
    EXPECT_NE(a.material(), own);
}

TEST_F(RendererMaterials, ACopiedObjectsRendererStartsWithoutAndMakesItsOwnCopy) {
    MeshRenderer& a = AddRenderer("A");
    a.material()->SetColor(Color::red());

    GameObject& copy = engine_->scene().Instantiate(a.gameObject());
    auto* c = copy.GetComponent<MeshRenderer>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->sharedMaterial(), shared_);
    // Instantiate carries over the shared material but not the own copy, so the new object starts
    // out white although the source is red.
    EXPECT_FALSE(c->hasOwnMaterial(0));

    c->material()->SetColor(Color::blue());
    // Three separate materials are in play: red for the source, blue for the copy and white for
    // the shared one.
    EXPECT_NE(c->material(), a.material());
    EXPECT_EQ(a.material()->color(), Color::red());
    EXPECT_EQ(shared_->color(), Color::white());
}

TEST_F(RendererMaterials, MaterialsGivesOwnCopiesOfEverySlot) {
    MeshRenderer& a = AddRenderer("A");
    auto second = std::make_shared<Material>(nullptr, "Second");
    a.setSharedMaterials({shared_, second});
    // One call copies the material of each slot, in the order the shared ones were set.
    const auto& own = a.materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[1]->name(), "Second");
    EXPECT_NE(own[1], second);
    EXPECT_EQ(a.drawMaterial(1), own[1].get());
    // A slot past the end gives null instead of failing.
    EXPECT_EQ(a.drawMaterial(2), nullptr);
}

TEST(RendererScene, SceneFieldsLoadByResourceNameAndBoundsFollowTheTransform) {
    auto engine = test::MakeEngine();
    test::AddSceneText(*engine, R"({"objects": [{"name": "Box", "position": [10, 0, 0],
        "scale": [2, 1, 1], "components": [{"type": "MeshFilter", "mesh": "Cube"},
        {"type": "MeshRenderer", "sharedMaterial": "Road", "sortingOrder": 3}]}]})");
    GameObject* box = engine->scene().Find("Box");
    ASSERT_NE(box, nullptr);
    auto* r = box->GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->sharedMaterial(), nullptr);
    EXPECT_EQ(r->sharedMaterial()->name(), "Road");
    EXPECT_EQ(r->sortingOrder(), 3);
    // The mesh to draw comes from the MeshFilter on the same object.
    EXPECT_EQ(r->drawMesh(), box->GetComponent<MeshFilter>()->mesh().get());
    Renderer::Bounds b = r->bounds();
    // The Cube reaches 0.5 from its centre. Scale 2 makes that 1 along x, so around x 10 the box
    // runs from 9 to 11, while y and z keep 0.5.
    EXPECT_TRUE(Vector3::Approximately(b.min, {9, -0.5f, -0.5f}));
    EXPECT_TRUE(Vector3::Approximately(b.max, {11, 0.5f, 0.5f}));
    const TypeInfo& type = TypeRegistry::Get<MeshRenderer>();
    // A material is saved as its name, the same text the scene gave.
    EXPECT_EQ(type.FindField("sharedMaterial")->save(*r), "Road");
    EXPECT_NE(type.FindField("enabled"), nullptr);
}

TEST(RenderLineRenderer, PositionsCountsSpacesAndBounds) {
    auto engine = test::MakeEngine();
    GameObject& o = engine->scene().CreateObject("Line");
    // The line starts in world space, so this height must not show up in the first bounds check.
    o.transform().setPosition({0, 10, 0});
    auto* line = o.AddComponent<LineRenderer>();
    line->SetVertexCount(3);
    line->SetPosition(0, {0, 0, 0});
    line->SetPosition(2, {4, 0, 0});
    uint64_t version = line->version();
    line->SetPosition(3, {9, 9, 9});  // out of range: ignored
    EXPECT_EQ(line->version(), version);
    EXPECT_EQ(line->positionCount(), 3);
    // Point 1 was not set, so it still has the zero that SetVertexCount gave it.
    EXPECT_EQ(line->GetPosition(1), Vector3::zero());
    EXPECT_EQ(line->GetPosition(2), Vector3(4, 0, 0));

    line->SetWidth(0.5f, 1.0f);
    Renderer::Bounds world = line->bounds();
    // The points span x 0 to 4 and are padded by half of the larger width, 1.0 / 2 = 0.5, giving
    // -0.5 to 4.5. Half of the start width would be just 0.25.
    EXPECT_TRUE(Vector3::Approximately(world.min, {-0.5f, -0.5f, -0.5f}));
    EXPECT_TRUE(Vector3::Approximately(world.max, {4.5f, 0.5f, 0.5f}));

    line->setUseWorldSpace(false);
    // Positions now count as local, so the object's height is added: (4, 0, 0) becomes (4, 10, 0).
    EXPECT_EQ(line->WorldPositions()[2], Vector3(4, 10, 0));
    line->setPositionCount(1);
    // Shrinking keeps the points at the front.
    EXPECT_EQ(line->positions(), std::vector<Vector3>{Vector3::zero()});
}

}  // namespace
}  // namespace sb
