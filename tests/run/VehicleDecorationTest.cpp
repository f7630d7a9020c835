// The decorations' pose tables by stored vehicle index, and the run vehicle's placement: only
// decoration A, only under an anchor, only from a filled slot.
#include "run/VehicleDecoration.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "platform/core/Engine.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Transform.h"
#include "platform/prefs/Prefs.h"
#include "shared/DecorationPoseTables.h"
#include "shared/Identifiers.h"
#include "shared/PrefKeys.h"

namespace sb {
namespace {

void ExpectVec(const Vector3& got, const Vector3& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

// Angles compared as rotations, so 360 and 0 or another Euler triple of the same turn agree.
void ExpectTurn(const Transform& t, const Vector3& euler, const char* what) {
    EXPECT_LT(Quaternion::Angle(t.localRotation(), Quaternion::Euler(euler)), 0.01f) << what;
}

struct Pose {
    Vector3 position, euler;
    std::optional<Vector3> scale;  // none: the scale is kept
};

struct PoseCase {
    int index;
    Pose a;
    std::optional<Pose> b;  // none: table B sets nothing
};

const Vector3 kStartPosition(9, 8, 7), kStartEuler(10, 20, 30), kStartScale(2, 3, 4);

const Pose kDefaultA{
    {0.2177856f, -0.07975847f, 0}, {321, 270, 0}, {{1.49241f, 1.659438f, 1.571014f}}};
const Pose kDefaultB{{-0.4f, -0.1f, 0}, {11, 271, 180}, std::nullopt};
const Pose kRowA6{
    {0.1098367f, 0.01445568f, 0.00719214f}, {335, 269, 0}, {{1.268548f, 1.410522f, 1.335362f}}};
const Pose kRowB0{{-0.17f, -0.08f, 0}, {11, 271, 180}, {{0.7955446f, 0.7955446f, 0.7955446f}}};

class PoseTables : public ::testing::TestWithParam<PoseCase> {};

TEST_P(PoseTables, SetTheRowOfTheStoredIndexOrTheDefault) {
    const PoseCase& c = GetParam();
    std::unique_ptr<Engine> engine = test::MakeEngine();
    engine->prefs().SetInt(keys::SelectedVehicleIndex.name, c.index);
    for (bool tableA : {true, false}) {
        Transform& t = engine->scene().CreateObject("Decoration").transform();
        t.setLocalPosition(kStartPosition);
        t.setLocalEulerAngles(kStartEuler);
        t.setLocalScale(kStartScale);
        if (tableA) {
            DecorationPoseTables::DecorationPoseTableA(engine->prefs(), t);
        } else {
            DecorationPoseTables::DecorationPoseTableB(engine->prefs(), t);
        }
        const std::optional<Pose> want = tableA ? std::optional<Pose>(c.a) : c.b;
        const Pose expected = want.value_or(Pose{kStartPosition, kStartEuler, kStartScale});
        const char* what = tableA ? "table A" : "table B";
        ExpectVec(t.localPosition(), expected.position, what);
        ExpectTurn(t, expected.euler, what);
        ExpectVec(t.localScale(), expected.scale.value_or(kStartScale), what);
    }
}

INSTANTIATE_TEST_SUITE_P(
    ByIndex, PoseTables,
    ::testing::Values(
        PoseCase{0, kDefaultA, kRowB0},
        PoseCase{
            1,
            {{0.1287404f, -0.02074069f, 0}, {321, 270, 0}, {{1.232623f, 1.370577f, 1.297545f}}},
            Pose{{-0.13f, -0.04f, 0}, {30, 271, 181}, {{0.52f, 0.52f, 0.52f}}}},
        PoseCase{6, kRowA6, Pose{{-0.21f, 0, 0}, {0.8f, 270, 179}, {{0.59f, 0.66f, 0.68f}}}},
        PoseCase{7, kRowA6, Pose{{-0.25f, 0, 0}, {354, 271, 177}, {{0.63f, 0.63f, 0.63f}}}},
        PoseCase{9,
                 {{0.2419619f, -0.1029756f, 0.006094844f},
                  {335, 269, 0.1674611f},
                  {{1.833082f, 2.038239f, 2.081118f}}},
                 kDefaultB},
        PoseCase{12,
                 {{0.2590357f, 0.02406045f, 0.01773064f},
                  {335, 269, 0.1674639f},
                  {{1.984726f, 1.95647f, 2.106778f}}},
                 std::nullopt},
        PoseCase{13,
                 {{0.1840188f, 0.01815f, 0.01494816f},
                  {342, 269, 0.3347339f},
                  {{1.536605f, 1.514727f, 1.631098f}}},
                 kRowB0},
        PoseCase{15,
                 {{0.1941542f, 0.01791815f, 0.01473128f},
                  {342, 269, 0.334734f},
                  {{1.756132f, 1.769559f, 1.905508f}}},
                 Pose{{-0.17f, -0.03f, 0}, {11, 271, 180}, {{0.6316577f, 0.6640502f, 0.6073629f}}}},
        PoseCase{16, kDefaultA, kDefaultB}, PoseCase{-1, kDefaultA, kDefaultB}),
    [](const auto& info) {
        return info.param.index < 0 ? std::string("Minus1") : std::to_string(info.param.index);
    });

// A vehicle with the component, and a model turned a quarter about y whose anchor is optional.
struct Vehicle {
    std::unique_ptr<Engine> engine = test::MakeEngine(SB_CONTENT_DIR);
    VehicleDecoration* decoration = nullptr;

    Vehicle(bool anchor, const std::string& prefabs) {
        test::AddSceneText(*engine, R"({"objects": [
          {"name": "VehicleRoot", "position": [3, 0, 0], "components": [
              {"type": "VehicleDecoration", "decorationPrefabs": )" +
                                        prefabs + R"(}]},
          {"name": "Model", "position": [3, 0, 0], "euler": [0, 90, 0], "children": [
              {"name": ")" + std::string(anchor ? ids::DecorationAnchorObject : "OtherChild") +
                                        R"(", "position": [0, 0.9, 0]}]}]})");
        decoration = engine->scene().Find("VehicleRoot")->GetComponent<VehicleDecoration>();
    }
    Transform* Placed(const char* name) const {
        GameObject* model = engine->scene().Find("Model");
        return model->transform().Find(name);
    }
};

struct PlaceCase {
    const char* name;
    int toggleB, toggleA;
    bool anchor;
    const char* prefabs;
    bool placesA;
};

class PlaceDecoration : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceDecoration, PutsOnlyDecorationAUnderTheAnchorWithItsRow) {
    const PlaceCase& c = GetParam();
    Vehicle v(c.anchor, c.prefabs);
    v.engine->prefs().SetInt(keys::DecorationToggleB.name, c.toggleB);
    v.engine->prefs().SetInt(keys::DecorationToggleA.name, c.toggleA);
    v.engine->prefs().SetInt(keys::SelectedVehicleIndex.name, 6);
    v.decoration->PlaceDecoration();

    EXPECT_FALSE(v.decoration->showDecorationB);  // B never rides on the run vehicle
    EXPECT_EQ(v.Placed("DecorationB"), nullptr);
    Transform* placed = v.decoration->decorationInstance.get();
    ASSERT_EQ(placed != nullptr, c.placesA);
    if (!placed) return;
    EXPECT_EQ(placed->gameObject().name, "DecorationA");
    ASSERT_NE(placed->parent(), nullptr);
    EXPECT_EQ(placed->parent()->gameObject().name, ids::DecorationAnchorObject);
    ExpectVec(placed->localPosition(), kRowA6.position, "position");
    ExpectTurn(*placed, kRowA6.euler, "angles");
    ExpectVec(placed->localScale(), *kRowA6.scale, "scale");
}

constexpr const char* kBoth = R"(["prefab:DecorationB", "prefab:DecorationA"])";

INSTANTIATE_TEST_SUITE_P(
    Toggles, PlaceDecoration,
    ::testing::Values(PlaceCase{"OnlyBOn", 1, 0, true, kBoth, false},
                      PlaceCase{"AOn", 0, 1, true, kBoth, true},
                      PlaceCase{"BothOn", 1, 1, true, kBoth, true},
                      PlaceCase{"AOtherThanOne", 0, 2, true, kBoth, false},
                      PlaceCase{"NoAnchor", 0, 1, false, kBoth, false},
                      PlaceCase{"EmptySlotA", 0, 1, true, R"(["prefab:DecorationB", null])", false},
                      PlaceCase{"ShortList", 0, 1, true, R"(["prefab:DecorationB"])", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The run scene's own vehicle: the set-up places decoration A under the model's anchor.
TEST(VehicleDecorationInRunScene, TheSetUpPutsDecorationAOnTheVehicleModel) {
    for (int toggleA : {1, 0}) {
        std::unique_ptr<Engine> engine = test::MakeEngine();
        engine->prefs().SetInt(keys::DecorationToggleA.name, toggleA);
        engine->prefs().SetInt(keys::DecorationToggleB.name, 1);
        engine->scene().LoadLevel(ids::RunScene);
        test::StepFrames(*engine, 30);
        GameObject* anchor = engine->scene().Find(ids::DecorationAnchorObject);
        ASSERT_NE(anchor, nullptr);
        Transform* a = anchor->transform().Find("DecorationA");
        EXPECT_EQ(a != nullptr, toggleA == 1);
        EXPECT_EQ(anchor->transform().Find("DecorationB"), nullptr);
        if (a) {
            // The anchor belongs to the player's vehicle model.
            EXPECT_NE(a->gameObject().GetComponentInParent<VehicleDecoration>(), nullptr);
        }
    }
}

}  // namespace
}  // namespace sb
