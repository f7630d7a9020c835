// The second-chance prompt after a crash: its timing, acceptance by the button and by a touch on
// it, the ignored double touch and the count spent in the store, on the vehicle rig with a camera
// and the prompt in front of it.
#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputEvent.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "run/SecondChancePrompt.h"
#include "run/VehicleRig.h"
#include "shared/Identifiers.h"

namespace sb {
namespace {

// The camera looks along +z from high above the road; the prompt is 3 units in front of it and a
// decoy on another layer sits between them off the centre line.
constexpr const char* kPromptScene = R"({
  "objects": [
    {"name": "PromptCamera", "tag": "MainCamera", "position": [0, 50, 0],
     "components": [{"type": "Camera"}]},
    {"name": "SecondChanceObject", "layer": 12, "position": [0, 50, 3],
     "components": [
       {"type": "BoxCollider", "enabled": false, "size": [2, 1, 0.1]},
       {"type": "SecondChancePrompt", "pulseRenderer": "/SecondChanceObject/Pulse",
        "barRenderer": "/SecondChanceObject/Bar", "countText": "/SecondChanceObject/Count",
        "touchLayers": 4096}],
     "children": [
       {"name": "Pulse", "components": [{"type": "MeshFilter", "mesh": "Quad"},
                                        {"type": "MeshRenderer", "enabled": false}]},
       {"name": "Bar", "components": [{"type": "MeshFilter", "mesh": "Quad"},
                                      {"type": "MeshRenderer", "enabled": false}]},
       {"name": "Count", "components": [{"type": "TextMesh"},
                                        {"type": "MeshRenderer", "enabled": false}]}]}
  ]
})";

class SecondChancePromptTest : public test::VehicleRig {
protected:
    void SetUp() override {
        Build();
        test::AddSceneText(*engine, kPromptScene);
        GameObject* object = engine->scene().Find(ids::SecondChanceObject);
        prompt = object->GetComponent<SecondChancePrompt>();
        collider = object->GetComponent<Collider>();
        camera = engine->scene().Find("PromptCamera")->GetComponent<Camera>();
        engine->prefs().SetInt("SecondChanceCount", 2);
        engine->Step(test::kFrame);  // starts the prompt
        prompt->player = run;        // the rig's player object
        // The camera is the main camera, but the prompt links the one on MainCameraObject.
        prompt->touchCamera = camera;
    }

    void Crash() {
        run->Crash();
        crashAt = Now();
        ASSERT_TRUE(StepUntil([&] { return prompt->active; }, 3.0f));
    }
    int Count() const { return engine->prefs().GetInt("SecondChanceCount", -1); }
    Renderer* RendererOf(const char* child) const {
        return prompt->transform().Find(child)->gameObject().GetComponent<Renderer>();
    }
    void Touch(int finger, const Vector3& world) {
        const Vector3 at = camera->WorldToScreenPoint(world);
        engine->input().QueueEvent(InputEvent::TouchDown(finger, at.x, at.y));
    }

    SecondChancePrompt* prompt = nullptr;
    Collider* collider = nullptr;
    Camera* camera = nullptr;
    float crashAt = 0.0f;
};

TEST_F(SecondChancePromptTest, ShownAfterTheCrashAndDeclinedInTheFirstFrameAfterFiveSeconds) {
    EXPECT_FALSE(collider->enabled());
    Crash();
    EXPECT_NEAR(prompt->shownTime - crashAt, 1.5f, 0.02f);
    EXPECT_TRUE(collider->enabled());
    EXPECT_TRUE(RendererOf("Pulse")->enabled());
    EXPECT_EQ(prompt->countText->text(), "x2");

    float lastActive = Now();
    while (prompt->active && Now() < prompt->shownTime + 6.0f) {
        lastActive = Now();
        engine->Step(test::kFrame);
    }
    EXPECT_FALSE(prompt->active);
    EXPECT_LE(lastActive - prompt->shownTime, 5.0f);
    EXPECT_GT(Now() - prompt->shownTime, 5.0f);
    EXPECT_FALSE(collider->enabled());
    // Declined: the run ends, the elements stay shown, nothing is spent.
    EXPECT_TRUE(RendererOf("Bar")->enabled());
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(run->revives, 0);
    EXPECT_TRUE(run->crashed);
}

TEST_F(SecondChancePromptTest, AcceptedByTheButtonOrAOneFingerTouchOnThePrompt) {
    struct Case {
        const char* name;
        int fingers;  // touches on the prompt; 0 uses the accept button
        bool accepted;
    };
    for (const Case& c :
         {Case{"button", 0, true}, Case{"touch", 1, true}, Case{"two touches", 2, false}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        Crash();
        if (c.fingers == 0) {
            engine->input().QueueEvent(InputEvent::ButtonDown(std::string(ids::AcceptButtonName)));
        }
        for (int f = 0; f < c.fingers; ++f)
            Touch(f, prompt->transform().position());
        engine->Step(test::kFrame);
        EXPECT_EQ(!prompt->active, c.accepted);
        EXPECT_EQ(Count(), c.accepted ? 1 : 2);
        EXPECT_EQ(run->revives, c.accepted ? 1 : 0);
        EXPECT_EQ(RendererOf("Pulse")->enabled(), !c.accepted);
        EXPECT_EQ(collider->enabled(), !c.accepted);
    }
}

TEST_F(SecondChancePromptTest, ATouchOffThePromptDoesNothing) {
    Crash();
    Touch(0, prompt->transform().position() + Vector3(3.0f, 0.0f, 0.0f));
    engine->Step(test::kFrame);
    EXPECT_TRUE(prompt->active);
    EXPECT_EQ(Count(), 2);
}

TEST_F(SecondChancePromptTest, TheSpentCountIsInTheStoreBeforeAnySave) {
    int saves = 0;
    engine->prefs().SetSaveListener([&](bool) { ++saves; });
    Crash();
    prompt->AcceptPrompt();
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(saves, 0);
}

}  // namespace
}  // namespace sb
