// The streak HUD as RunScene wires it: the vehicle's coins and pickups reach the scene's meter
// and start the popups of their kind.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "run/PlayerRunController.h"
#include "run/StreakBonusDisplay.h"
#include "run/StreakMeter.h"
#include "run/VehicleBody.h"
#include "run/WorldPointPopup.h"
#include "shared/Identifiers.h"

namespace sb {
namespace {

using test::kFrame;

// Each test runs on the loaded RunScene itself, so the links checked are those the level sets up.
// The two raw pointers belong to the scene inside the engine and hold only until SetUp replaces
// that engine.
class RunSceneStreakTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = test::MakeEngine();
        engine->scene().LoadLevel(ids::RunScene);
        test::StepFrames(*engine, 10);  // past the vehicle's set-up, before the road's first coins
        body = engine->scene().Find(ids::PlayerChildName)->GetComponent<VehicleBody>();
        run = engine->scene().Find(ids::PlayerObject)->GetComponent<PlayerRunController>();
    }

    // A trigger volume tagged `tag` and named `name`, away from the vehicle.
    Collider& Thing(ids::Id tag, ids::Id name) {
        GameObject& object = engine->scene().CreateObject(std::string(name));
        object.tag = std::string(tag);
        // Fifty units up, the volume should not touch the vehicle in the physics step, so the
        // popups come only from the test's direct call to VehicleTrigger.
        object.transform().setPosition(Vector3(0.0f, 50.0f, 0.0f));
        auto* collider = object.AddComponent<BoxCollider>();
        collider->setIsTrigger(true);
        return *collider;
    }

    // The pictures (textureA) of the popups that are flying now.
    std::vector<std::string> Popups() const {
        std::vector<std::string> out;
        for (WorldPointPopup* p : engine->scene().FindObjectsOfType<WorldPointPopup>())
            out.push_back(p->textureA->name());
        return out;
    }

    std::unique_ptr<Engine> engine;
    VehicleBody* body = nullptr;
    PlayerRunController* run = nullptr;
};

TEST_F(RunSceneStreakTest, TheVehicleAndThePlayerReachTheSceneMeterAndDisplay) {
    // The holder is tested before it is followed, so a missing link fails the assertion below
    // instead of crashing the test.
    GameObject* meterObject =
        run->streakMeterHolder ? &run->streakMeterHolder->gameObject() : nullptr;
    ASSERT_NE(meterObject, nullptr);
    EXPECT_NE(meterObject->GetComponent<StreakMeter>(), nullptr);
    // Both sides must hold the same object; a second meter would split the streak between vehicle
    // and player.
    EXPECT_EQ(body->streakMeterHolder.get(), run->streakMeterHolder.get());
    ASSERT_TRUE(run->streakDisplayHolder);
    EXPECT_EQ(run->streakDisplayHolder->gameObject().name, ids::StreakDisplayObject);
    EXPECT_EQ(body->streakDisplay.get(),
              run->streakDisplayHolder->gameObject().GetComponent<StreakBonusDisplay>());
}

TEST_F(RunSceneStreakTest, PopupsByPickupKindAndThreeForACoinObject) {
    struct Case {
        ids::Id tag, name;
        std::vector<std::string> popups;
    };
    for (const Case& c : {Case{ids::CoinTag, "CoinObject", {"PopupGem1", "PopupGem1", "PopupGem1"}},
                          Case{ids::PickupTag, ids::PickupName1B, {"PopupGem1"}},
                          Case{ids::PickupTag, ids::PickupName2A, {"PopupGem2"}},
                          Case{ids::PickupTag, ids::PickupName3B, {"PopupGem3"}},
                          Case{ids::PickupTag, "SomeOtherName", {}}}) {
        SCOPED_TRACE(std::string(c.name));
        // A fresh engine for each case drops the popups of the case before, which would otherwise
        // be counted again. It also renews body, so the call below must come after it.
        SetUp();
        body->VehicleTrigger(Thing(c.tag, c.name));
        // Read before any frame passes: the popups must exist as soon as the trigger call returns.
        EXPECT_EQ(Popups(), c.popups);
        engine->Step(kFrame);
        // One frame later each popup must have reached phase 1; for the unknown name the loop has
        // nothing to check.
        for (WorldPointPopup* p : engine->scene().FindObjectsOfType<WorldPointPopup>())
            EXPECT_EQ(p->phase, 1);
    }
}

}  // namespace
}  // namespace sb
