#pragma once
// A small run rig for the vehicle's tests: the player object with its vehicle root on a flat road,
// the director, a sound board on MainCameraObject, the streak meter, the score, the streak
// display and the two engine sounds. The vehicle loads its model from the game's content; the
// fixture steps past the six set-up frames, so Tick runs from the first test step on.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestEngine.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "progression/ScoreAndAchievements.h"
#include "run/PlayerRunController.h"
#include "run/StreakMeter.h"
#include "run/VehicleBody.h"
#include "shared/PrefKeys.h"

namespace sb::test {

inline constexpr const char* kVehicleRigScene = R"({
  "objects": [
    {"name": "PlayerObject", "layer": 8,
     "components": [{"type": "PlayerRunController", "speed": 0, "speedStep": 2}],
     "children": [
       {"name": "PlayerChildName", "layer": 8, "position": [0, -1.971, 0], "euler": [0, 90, 0],
        "components": [
          {"type": "Rigidbody", "mass": 1, "freezeRotationX": true, "freezeRotationY": true,
           "freezeRotationZ": true},
          {"type": "BoxCollider", "size": [1.4, 1, 2.2]},
          {"type": "VehicleBody", "soundBoardHolder": "/MainCameraObject",
           "pickupSoundHolder": "/MainCameraObject", "streakMeterHolder": "/MeterObject",
           "scoreHolder": "/ScoreObject", "engineSoundA": "/EngineA", "engineSoundB": "/EngineB",
           "fallEffectAnchor": "/PlayerObject", "fallEffectPrefab": "/FallEffectTemplate",
           "normalShader": "Lit/Diffuse", "shieldShader": "Custom/Shield"}]}]},
    {"name": "DirectorObject", "components": [{"type": "RunDirector"}]},
    {"name": "MainCameraObject", "components": [{"type": "AudioSource"}, {"type": "SoundBoard"}]},
    {"name": "MeterObject", "components": [{"type": "StreakMeter"}]},
    {"name": "ScoreObject", "components": [{"type": "ScoreAndAchievements"}]},
    {"name": "StreakDisplayObject", "components": [{"type": "StreakBonusDisplay"}]},
    {"name": "EngineA", "components": [{"type": "AudioSource", "loop": true}]},
    {"name": "EngineB", "components": [{"type": "AudioSource", "loop": true, "mute": true}]},
    {"name": "FallEffectTemplate", "active": false},
    {"name": "Road", "layer": 9, "position": [0, -3, 0], "scale": [400, 1, 8],
     "components": [{"type": "BoxCollider"}]}
  ]
})";

class VehicleRig : public ::testing::Test {
protected:
    void SetUp() override { Build(); }

    void Build() {
        engine = MakeEngine();
        engine->prefs().SetInt(keys::RunIntroStep.name, 6);  // a normal run, not the intro
        AddSceneText(*engine, kVehicleRigScene);
        GameObject* player = engine->scene().Find("PlayerObject");
        run = player->GetComponent<PlayerRunController>();
        body = engine->scene().Find("PlayerChildName")->GetComponent<VehicleBody>();
        meter = engine->scene().Find("MeterObject")->GetComponent<StreakMeter>();
        score = engine->scene().Find("ScoreObject")->GetComponent<ScoreAndAchievements>();
        // Past the set-up (six frames) and settled on the road.
        StepFrames(*engine, 20);
    }

    float Now() const { return engine->time().time(); }
    Rigidbody& Body() const { return *body->gameObject().GetComponent<Rigidbody>(); }
    float Height() const { return body->transform().position().y; }

    // A trigger volume tagged `tag` and named `name`, for the contact messages.
    Collider& Thing(const std::string& tag, const std::string& name = "Thing") {
        GameObject& object = engine->scene().CreateObject(name);
        object.tag = tag;
        object.transform().setPosition(Vector3(0.0f, 50.0f, 0.0f));  // away from the vehicle
        auto* collider = object.AddComponent<BoxCollider>();
        collider->setIsTrigger(true);
        return *collider;
    }

    // Steps whole frames until `done` holds or `seconds` of game time have passed.
    template <class F>
    bool StepUntil(F done, float seconds) {
        const float end = Now() + seconds;
        while (Now() < end) {
            engine->Step(kFrame);
            if (done()) return true;
        }
        return false;
    }

    std::unique_ptr<Engine> engine;
    PlayerRunController* run = nullptr;
    VehicleBody* body = nullptr;
    StreakMeter* meter = nullptr;
    ScoreAndAchievements* score = nullptr;
};

}  // namespace sb::test
