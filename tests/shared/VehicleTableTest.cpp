/*
 * Covers the vehicle table and the turntable preview that shows the selected vehicle. The table
 * tests tie each index to its model, ownership key and price, then instantiate every model to see
 * that it has the parts and clips that are looked up by name. The preview tests store an index in
 * the preferences, load that model under a turntable and drive its fade frame by frame. The caller
 * holds the fade state and passes it back in on each step.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "TestEngine.h"
#include "platform/animation/Animation.h"
#include "platform/content/Content.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"
#include "progression/VehiclePreview.h"
#include "shared/Identifiers.h"
#include "shared/VehicleTable.h"

namespace sb {
namespace {

using test::kFrame;

// The price list is in index order, so position 6 is the vehicle costing 10. Each key is also
// turned back into its index and price, which keeps the lookups in both directions in agreement.
TEST(VehicleTableTest, RowsHoldModelOwnershipKeyAndPrice) {
    const int prices[VehicleTable::kCount] = {10000, 25000, 25000, 25000, 10000, 25000,
                                              10,    10000, 25000, 25000, 25000, 15000,
                                              15000, 15000, 25000, 25000};
    for (int i = 0; i < VehicleTable::kCount; ++i) {
        SCOPED_TRACE(i);
        const auto row = VehicleTable::Find(i);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->model, ids::VehiclePrefabs[static_cast<size_t>(i)]);
        EXPECT_EQ(row->price, prices[i]);
        const std::string key = VehicleTable::OwnershipKey(i);
        // Indexes below 10 take a leading zero: 6 gives VehicleOwned06 and 12 gives
        // VehicleOwned12.
        EXPECT_EQ(key, (i < 10 ? "VehicleOwned0" : "VehicleOwned") + std::to_string(i));
        EXPECT_EQ(VehicleTable::IndexOfOwnershipKey(key), i);
        EXPECT_EQ(VehicleTable::PriceOfOwnershipKey(key), prices[i]);
    }
    for (int outside : {-1, 16}) {
        EXPECT_FALSE(VehicleTable::Find(outside));
        EXPECT_EQ(VehicleTable::OwnershipKey(outside), "");
    }
    // Neither another preference's key nor a well-formed key with an index past the table has a
    // price.
    EXPECT_FALSE(VehicleTable::PriceOfOwnershipKey("ShieldLevel"));
    EXPECT_FALSE(VehicleTable::PriceOfOwnershipKey("VehicleOwned16"));
}

// Every model is there with its body, its decoration anchor and every clip the run plays, and
// no two models look alike (each has its own mesh).
TEST(VehicleTableTest, EveryModelCarriesItsBodyAnchorAndClips) {
    auto engine = test::MakeEngine();
    const ids::Id clips[] = {
        ids::PreviewCrossFadeClip, ids::PreviewBlendClip, ids::JumpName,       ids::JumpClipB,
        ids::SwitchedAudioObjectB, ids::KnockdownTag,     ids::DashAttackClip, ids::CrashClipA,
        ids::CrashClipB,           ids::CrashClipC};
    std::set<const Mesh*> meshes;
    for (int i = 0; i < VehicleTable::kCount; ++i) {
        SCOPED_TRACE(i);
        GameObject* prefab = VehicleTable::Model(engine->content(), i);
        ASSERT_NE(prefab, nullptr);
        // The instances stay in the scene until the test ends, so the mesh addresses collected
        // below remain comparable.
        GameObject& model = engine->scene().Instantiate(*prefab);
        Transform* body = model.transform().Find(ids::VehicleModelChild);
        ASSERT_NE(body, nullptr);
        ASSERT_NE(body->gameObject().GetComponent<Renderer>(), nullptr);
        const MeshFilter* filter = body->gameObject().GetComponent<MeshFilter>();
        ASSERT_NE(filter, nullptr);
        ASSERT_NE(filter->mesh(), nullptr);
        // Meshes are told apart by address. Two models sharing one would add a single entry and
        // leave the final count one short.
        meshes.insert(filter->mesh().get());
        EXPECT_NE(model.transform().Find(ids::DecorationAnchorObject), nullptr);
        Animation* animation = model.GetComponent<Animation>();
        ASSERT_NE(animation, nullptr);
        for (ids::Id clip : clips) {
            EXPECT_NE(animation->State(clip), nullptr) << clip;
        }
    }
    EXPECT_EQ(meshes.size(), static_cast<size_t>(VehicleTable::kCount));
}

// Stands in for the shop: holds the preview state the shop keeps.
class PreviewHost : public Behaviour {};
SB_REGISTER_COMPONENT(PreviewHost) {}

// Gives each test a fresh engine with a host object and a turntable. The tests choose the vehicle
// through the engine's preferences before calling Load.
class VehiclePreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = test::MakeEngine();
        GameObject& shop = engine->scene().CreateObject("Shop");
        host = shop.AddComponent<PreviewHost>();
        GameObject& table = engine->scene().CreateObject("Turntable");
        // The turntable is tilted on all three axes; the tests check the instance's local scale
        // and position, which do not depend on that tilt.
        table.transform().setEulerAngles(Vector3(19.0f, 143.0f, -13.0f));
        turntable = &table.transform();
    }
    // Reads the fade value straight from the body's material, where 0 is invisible and 1 fully
    // shown. The body must still exist and have a renderer.
    float Fade(Transform* body) {
        return body->gameObject().GetComponent<Renderer>()->material()->GetFloat(
            ids::FloatPropertyA);
    }

    // The engine owns the scene, so the two plain pointers below are valid only as long as it
    // lives.
    std::unique_ptr<Engine> engine;
    PreviewHost* host = nullptr;
    Transform* turntable = nullptr;
};

TEST_F(VehiclePreviewTest, LoadPosesTheModelInvisibleOnThePreviewLayer) {
    for (int index : {3, 6}) {
        SCOPED_TRACE(index);
        engine->prefs().SetInt("SelectedVehicleIndex", index);
        Transform* body = VehiclePreview::Load(*host, *turntable, "Unlit/Transparent");
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->name(), ids::VehicleModelChild);
        Transform* instance = body->parent();
        EXPECT_EQ(instance->parent(), turntable);
        // Vehicle 3 is shown at 0.8 of its size and vehicle 6 at full size; the two indexes are
        // picked to cover both scales.
        const float scale = index == 3 ? 0.8f : 1.0f;
        EXPECT_EQ(instance->localScale(), Vector3(scale, scale, scale));
        EXPECT_EQ(instance->localPosition(), Vector3::zero());
        const Material& material = *body->gameObject().GetComponent<Renderer>()->material();
        EXPECT_EQ(material.shaderName(), "Unlit/Transparent");
        EXPECT_FLOAT_EQ(Fade(body), 0.0f);
        EXPECT_EQ(body->gameObject().layer, VehiclePreview::kPreviewLayer);
        Animation* animation = instance->gameObject().GetComponent<Animation>();
        EXPECT_FLOAT_EQ(animation->State(ids::PreviewCrossFadeClip)->speed(), 0.25f);
        EXPECT_FLOAT_EQ(animation->State(ids::PreviewBlendClip)->speed(), 0.25f);
    }
    // An index past the table yields no model here, unlike the checked preference read, which
    // turns 16 into 6.
    engine->prefs().SetInt("SelectedVehicleIndex", 16);
    EXPECT_EQ(VehiclePreview::Load(*host, *turntable, "Unlit/Transparent"), nullptr);
}

TEST_F(VehiclePreviewTest, FadeInStopsAtOneAndFadeOutRemovesTheInstance) {
    engine->prefs().SetInt("SelectedVehicleIndex", 5);
    Transform* body = VehiclePreview::Load(*host, *turntable, "Unlit/Transparent");
    ASSERT_NE(body, nullptr);
    int state = VehiclePreview::kFadingIn;
    // The limit of 600 frames makes a fade that never completes fail at the state check below
    // instead of looping forever.
    for (int frame = 0; frame < 600 && state == VehiclePreview::kFadingIn; ++frame) {
        engine->Step(kFrame);
        state = VehiclePreview::FadeStep(*host, body, state);
    }
    EXPECT_EQ(state, VehiclePreview::kIdle);
    EXPECT_FLOAT_EQ(Fade(body), 1.0f);

    // The handle turns false once the object is destroyed, so it can be tested after the instance
    // is gone, when the body pointer can no longer be used.
    Handle<GameObject> instance = &body->parent()->gameObject();
    state = VehiclePreview::kFadingOut;
    float last = 1.0f;
    while (state == VehiclePreview::kFadingOut) {
        engine->Step(kFrame);
        // Read before the step, so when the loop ends this holds the value from just before the
        // final step. Together the two checks below show that the fade ends on the step that takes
        // it under 0.05, not earlier or later.
        last = Fade(body);
        state = VehiclePreview::FadeStep(*host, body, state);
    }
    EXPECT_GE(last, 0.05f);  // the value before the last step
    EXPECT_LT(Fade(body), 0.05f);
    // Removal is deferred: the last fade step leaves the instance alive, which is why the body
    // could still be read above, and the next engine step destroys it.
    EXPECT_TRUE(instance);
    engine->Step(kFrame);
    EXPECT_FALSE(instance);
}

}  // namespace
}  // namespace sb
