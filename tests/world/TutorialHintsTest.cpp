// The tutorial hints: the step table, the animation kinds' lengths and end actions, step 20's
// clean-up, hint starters, and the markers of RunScene measured at two screen sizes.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "frontend/SceneController.h"
#include "platform/core/Json.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/Vector2.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "shared/Identifiers.h"
#include "world/HintStarter.h"
#include "world/TuningDataHolder.h"
#include "world/TutorialHints.h"

namespace sb {
namespace {

// The hints as RunScene lays them out, without the rest of the run.
constexpr const char* kScene = R"({"objects": [
  {"name": "PlayerObject"},
  {"name": "RunCamera", "components": [{"type": "Camera"}]},
  {"name": "HintsObject", "position": [0, 300, 0], "euler": [90, -90, 0],
   "components": [
     {"type": "Camera", "fieldOfView": 126.8699, "nearClipPlane": 0.05, "farClipPlane": 3},
     {"type": "TutorialHints", "hintText": "/HintText", "hintPointer": "/HintPointer",
      "rockingIcon": "/HintIcon", "visibilitySource": "/RunCamera",
      "fadeCurve": [[0, 0], [0.25, 1], [2.2, 1], [3, 0]], "swingCurve": [[0, 90], [1, 110]]},
     {"type": "TuningDataHolder"}]},
  {"name": "HintText", "euler": [90, -90, 0], "scale": [0.041, 0.041, 0.041],
   "components": [{"type": "TextMesh"}, {"type": "MeshRenderer", "sharedMaterial": "ui/HintText"}]},
  {"name": "HintPointer", "components": [{"type": "MeshRenderer", "enabled": false,
                                          "sharedMaterial": "ui/HintArrow"}]},
  {"name": "HintIcon", "components": [{"type": "MeshRenderer", "enabled": false,
                                       "sharedMaterial": "ui/HintArrow"}]}
]})";

struct HintsRig {
    std::unique_ptr<Engine> engine = test::MakeEngine();
    TutorialHints* hints = nullptr;
    std::vector<Json> shown;  // the `hint` trace lines

    HintsRig() {
        engine->trace().SetListener([this](const Json& e) {
            if (e["kind"] == "hint") shown.push_back(e);
        });
        test::AddSceneText(*engine, kScene);
        hints = engine->scene().Find(ids::HintsObject)->GetComponent<TutorialHints>();
        engine->Step(kStep);
    }
    static constexpr double kStep = 0.125;  // exact in binary, so hint times add up exactly
    Transform& Element(const char* name) { return engine->scene().Find(name)->transform(); }
    Renderer& RendererOf(const char* name) { return *Element(name).GetComponent<Renderer>(); }
    std::string Text() { return Element("HintText").GetComponent<TextMesh>()->text(); }
    float Fade(const char* name, const char* property) {
        return RendererOf(name).material()->GetFloat(property);
    }
    void Show(int step) { hints->StartCoroutine(hints->ShowTutorialStep(step)); }
};

void ExpectNear(const Vector3& got, const Vector3& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

// Every step of the table: its kind, text, text scale and offset, and what it does with the
// pointer and the icon. Steps that leave a property as it is find it as the previous step left it.
TEST(TutorialHintsTest, StepTableSetsKindTextScaleAndPlacement) {
    HintsRig rig;
    const Vector3 textHome = rig.hints->textHome;
    const Vector3 pointerHome = rig.hints->pointerHome;
    // The elements sit at the hint camera's left edge, half-way up, 0.5 and 0.7 in front.
    ExpectNear(textHome, {0, 300 - 0.5f, -0.5f * 2 * (2.0f / 3.0f)}, "text home");
    ExpectNear(pointerHome, {0, 300 - 0.7f, -0.7f * 2 * (2.0f / 3.0f)}, "pointer home");

    struct Case {
        int step;
        int kind;
        float scale;  // 0: as is
        Vector3 textOffset;
        bool pointer;
        float angle;
        Vector3 pointerOffset;
        ids::Id text;
    };
    const std::vector<Case> cases{
        {2, 2, 0.041f, {0, 0, 0.6f}, true, 270, {0, 0, 0.4f}, ids::HintText2},
        {1, 1, 0, {0, 0, 0}, true, 270, {0, 0, 0.4f}, ids::HintText1},  // pointer left as is
        {4, 1, 0, {0, 0, 0}, true, 270, {0, 0, 0.4f}, ids::HintText13},
        {5, 5, 0.041f, {0, 0, 0.6f}, true, 270, {0, 0, 0.4f}, ids::HintText3},
        {6, 6, 0.035f, {0, 0, 0.1f}, true, 90, {0, 0, 0}, ids::HintText4},
        {7, 7, 0.041f, {0, 0, 0.1f}, true, 90, {0, 0, 0}, ids::HintText5},
        {8, 13, 0.041f, {-0.1f, 0, 0}, true, 180, {-0.1f, 0, 0.1f}, ids::HintText6},
        {9, 11, 0.041f, {0.1f, 0, 0}, true, 0, {0.1f, 0, 0}, ids::HintText7},
        {15, 12, 0.041f, {-0.1f, 0, 0}, true, 180, {-0.1f, 0, 0}, ids::HintText7},
        {16, 5, 0.041f, {0, 0, 0.6f}, true, 270, {0, 0, 0.4f}, ids::HintText9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        const float scaleBefore = rig.Element("HintText").localScale().x;
        rig.Show(c.step);
        EXPECT_EQ(rig.hints->hintKind, c.kind);
        EXPECT_FLOAT_EQ(rig.hints->hintStartTime, rig.engine->time().time());
        EXPECT_EQ(rig.Text(), c.text);
        EXPECT_FLOAT_EQ(rig.Element("HintText").localScale().x,
                        c.scale > 0 ? c.scale : scaleBefore);
        ExpectNear(rig.Element("HintText").localPosition(), textHome + c.textOffset, "text");
        EXPECT_EQ(rig.RendererOf("HintPointer").enabled(), c.pointer);
        ExpectNear(rig.Element("HintPointer").localPosition(), pointerHome + c.pointerOffset,
                   "pointer");
        EXPECT_NEAR(Mathf::DeltaAngle(rig.Element("HintPointer").localEulerAngles().y, c.angle),
                    0.0f, 1e-3f);
        ASSERT_FALSE(rig.shown.empty());
        EXPECT_EQ(rig.shown.back()["step"], c.step);
        EXPECT_EQ(rig.shown.back()["hintKind"], c.kind);
    }

    // Step 10 leaves the text where it is and shows the icon; 3 and 20 hide pointer and icon.
    const Vector3 before = rig.Element("HintText").localPosition();
    rig.Show(10);
    EXPECT_EQ(rig.hints->hintKind, 10);
    EXPECT_EQ(rig.Text(), ids::HintText8);
    ExpectNear(rig.Element("HintText").localPosition(), before, "step 10 text");
    EXPECT_TRUE(rig.RendererOf("HintIcon").enabled());
    for (int step : {3, 20}) {
        rig.RendererOf("HintIcon").setEnabled(true);
        rig.RendererOf("HintPointer").setEnabled(true);
        rig.Show(step);
        EXPECT_EQ(rig.hints->hintKind, step == 3 ? 3 : 1);
        EXPECT_FLOAT_EQ(rig.Element("HintText").localScale().x, step == 3 ? 0.035f : 0.03f);
        ExpectNear(rig.Element("HintText").localPosition(), textHome, "text at home");
        EXPECT_FALSE(rig.RendererOf("HintIcon").enabled()) << step;
        EXPECT_FALSE(rig.RendererOf("HintPointer").enabled()) << step;
    }
    EXPECT_EQ(rig.Text(), ids::HintText14);

    // Ids outside the table change nothing and trace nothing.
    const size_t traced = rig.shown.size();
    for (int step : {0, 11, 14, 17, 21, -1})
        rig.Show(step);
    EXPECT_EQ(rig.hints->hintKind, 1);
    EXPECT_EQ(rig.shown.size(), traced);
}

// Step 3 praises with each of its three texts about a third of the time.
TEST(TutorialHintsTest, StepThreePicksEachPraiseEvenly) {
    HintsRig rig;
    std::map<std::string, int> counts;
    for (int i = 0; i < 600; ++i) {
        rig.Show(3);
        ++counts[rig.Text()];
    }
    ASSERT_EQ(counts.size(), 3u);
    for (ids::Id text : {ids::HintText10, ids::HintText11, ids::HintText12}) {
        EXPECT_GT(counts[std::string(text)], 140) << text;
        EXPECT_LT(counts[std::string(text)], 260) << text;
    }
}

// A kind still animates at exactly its length and ends on the first frame after, with its end
// actions; kinds 8 and 9 run as 7.
TEST(TutorialHintsTest, KindsEndJustAfterTheirLength) {
    struct Case {
        int kind;
        double length;
        bool hidesPointer;
        bool hidesIcon;
        float endScale;  // 0: scale left as it is
    };
    for (const Case& c :
         {Case{1, 3, false, false, 0}, Case{2, 3, true, false, 0}, Case{3, 2, false, false, 0.035f},
          Case{5, 3, true, false, 0}, Case{6, 3, true, false, 0.035f}, Case{7, 3, true, false, 0},
          Case{8, 3, true, false, 0}, Case{9, 3, true, false, 0}, Case{10, 5, false, true, 0},
          Case{11, 3, true, false, 0}, Case{12, 3, true, false, 0}, Case{13, 3, true, false, 0}}) {
        SCOPED_TRACE(c.kind);
        HintsRig rig;
        rig.RendererOf("HintPointer").setEnabled(true);
        rig.RendererOf("HintIcon").setEnabled(true);
        rig.Element("HintText").setLocalScale({0.07f, 0.07f, 0.07f});
        rig.hints->hintKind = c.kind;
        rig.hints->hintStartTime = rig.engine->time().time();
        const int steps = static_cast<int>(c.length / HintsRig::kStep);
        for (int i = 0; i < steps; ++i)
            rig.engine->Step(HintsRig::kStep);
        EXPECT_EQ(rig.hints->hintKind, c.kind) << "at exactly the length";
        EXPECT_TRUE(rig.RendererOf("HintPointer").enabled());
        rig.engine->Step(HintsRig::kStep);
        EXPECT_EQ(rig.hints->hintKind, 0) << "just after";
        EXPECT_EQ(rig.RendererOf("HintPointer").enabled(), !c.hidesPointer);
        EXPECT_EQ(rig.RendererOf("HintIcon").enabled(), !c.hidesIcon);
        const float scale = rig.Element("HintText").localScale().x;
        if (c.endScale > 0) {
            EXPECT_FLOAT_EQ(scale, c.endScale);
        } else if (c.kind != 3) {
            EXPECT_FLOAT_EQ(scale, 0.07f);
        }
    }
}

// The fades follow fadeCurve at the kind's rates (the pointer at 0.8 of it), the text eases
// towards its target, and the hint camera follows its visibility source.
TEST(TutorialHintsTest, FadesEasesAndTheCameraFollowTheRunCamera) {
    HintsRig rig;
    rig.Show(5);
    const Vector3 start = rig.Element("HintText").localPosition();
    rig.engine->Step(HintsRig::kStep);  // t = 0.125
    EXPECT_FLOAT_EQ(rig.Fade("HintText", ids::FloatPropertyB.data()),
                    rig.hints->fadeCurve.Evaluate(0.125f * 1.5f));
    EXPECT_FLOAT_EQ(rig.Fade("HintPointer", ids::FloatPropertyA.data()),
                    0.8f * rig.hints->fadeCurve.Evaluate(0.125f));
    const Vector3 target = rig.hints->textHome + Vector3{0, 0, 0.2f};
    ExpectNear(rig.Element("HintText").localPosition(),
               Vector3::Lerp(start, target, 0.125f * 0.75f), "eased text");

    Camera* hintCamera = rig.engine->scene().Find(ids::HintsObject)->GetComponent<Camera>();
    Camera* runCamera = rig.engine->scene().Find("RunCamera")->GetComponent<Camera>();
    EXPECT_TRUE(hintCamera->enabled());
    runCamera->setEnabled(false);
    rig.engine->Step(HintsRig::kStep);
    EXPECT_FALSE(hintCamera->enabled());
    runCamera->setEnabled(true);
    rig.engine->Step(HintsRig::kStep);
    EXPECT_TRUE(hintCamera->enabled());
}

// Step 20 from a starter: the starter is gone by the next frame, yet 3.5 s later the clean-up
// hides text, pointer and icon (it runs on the hints); later steps leave the text hidden. A step
// 7 starter shows its hint at once, and the hint runs its full course without it.
TEST(TutorialHintsTest, StartersShowTheirStepAndStepTwentyCleansUp) {
    HintsRig rig;
    auto starter = [&rig](int step) {
        GameObject& object = rig.engine->scene().CreateObject("Starter");
        object.AddComponent<HintStarter>()->stepId = step;
        return Handle<GameObject>(&object);
    };
    Handle<GameObject> seven = starter(7);
    rig.engine->Step(HintsRig::kStep);
    EXPECT_EQ(seven.get(), nullptr);
    EXPECT_EQ(rig.hints->hintKind, 7);
    EXPECT_EQ(rig.Text(), ids::HintText5);
    for (int i = 0; i < 16; ++i)
        rig.engine->Step(HintsRig::kStep);  // 2 s on
    EXPECT_EQ(rig.hints->hintKind, 7);

    Handle<GameObject> twenty = starter(20);
    rig.engine->Step(HintsRig::kStep);
    EXPECT_EQ(twenty.get(), nullptr);
    EXPECT_EQ(rig.Text(), ids::HintText14);
    rig.RendererOf("HintPointer").setEnabled(true);
    for (int i = 0; i < 27; ++i)
        rig.engine->Step(HintsRig::kStep);  // 3.375 s after the step
    EXPECT_TRUE(rig.RendererOf("HintText").enabled());
    rig.engine->Step(HintsRig::kStep);
    EXPECT_EQ(rig.hints->hintKind, 0);
    for (const char* element : {"HintText", "HintPointer", "HintIcon"}) {
        EXPECT_FALSE(rig.RendererOf(element).enabled()) << element;
    }
    rig.Show(5);
    EXPECT_EQ(rig.Text(), ids::HintText3);
    EXPECT_FALSE(rig.RendererOf("HintText").enabled());

    // The tuning holder found the player object at its start and keeps its defaults.
    auto* tuning = rig.engine->scene().Find(ids::HintsObject)->GetComponent<TuningDataHolder>();
    EXPECT_EQ(tuning->tuningLabel, ids::TuningDataLabel);
    ASSERT_TRUE(tuning->playerObject);
    EXPECT_EQ(tuning->playerObject->name, ids::PlayerObject);
    EXPECT_FLOAT_EQ(tuning->tuningValueA, 0.1f);
    EXPECT_FLOAT_EQ(tuning->tuningValueB, 0.5f);
}

// RunScene's markers give the run controls their points at start-up: at 640 x 960 the points the
// controller had before, and at 720 x 1280 the pause corner stays by the right edge and the boost
// button by the left, both scaled with the height.
TEST(TutorialHintsTest, RunSceneMarkersMeasuredAtTwoScreenSizes) {
    struct Case {
        int width, height;
        Vector2 pause, boostTopLeft, boostBottomRight;
    };
    const float s = 1280.0f / 960.0f;
    for (const Case& c :
         {Case{640, 960, {480, 120}, {16, 220}, {176, 60}}, Case{720,
                                                                 1280,
                                                                 {720 - 160 * s, 120 * s},
                                                                 {16 * s, 1280 - 740 * s},
                                                                 {176 * s, 1280 - 900 * s}}}) {
        SCOPED_TRACE(c.width);
        auto engine = test::MakeEngine();
        engine->input().SetScreenSize(c.width, c.height);
        engine->scene().LoadLevel(ids::RunScene);
        test::StepFrames(*engine, 2);
        auto* controller =
            engine->scene().Find(ids::SceneControllerObject)->GetComponent<SceneController>();
        for (auto [got, want] :
             {std::pair{controller->pauseCornerPoint, c.pause},
              std::pair{controller->boostButtonTopLeft, c.boostTopLeft},
              std::pair{controller->boostButtonBottomRight, c.boostBottomRight}}) {
            EXPECT_NEAR(got.x, want.x, 0.5f);
            EXPECT_NEAR(got.y, want.y, 0.5f);
        }
        // Only the hint camera draws the hints' layer.
        const int layer = 19;
        for (Camera* camera : Camera::AllEnabled(engine->scene())) {
            EXPECT_EQ(camera->DrawsLayer(layer), camera->gameObject().name == ids::HintsObject)
                << camera->gameObject().name;
        }
    }
}

}  // namespace
}  // namespace sb
