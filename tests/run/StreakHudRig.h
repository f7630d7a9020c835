/*
 * Gives HUD tests a running engine with a loaded scene, direct pointers to the components under
 * test and a log of started cues. SetUp builds this and steps past start-up; a test then changes
 * fields or calls methods, advances time with StepSeconds and reads objects back through Object.
 * The engine owns the scene, so pointers and references into it last no longer than until the next
 * SetUp or the end of the test.
 */
#pragma once
// A small HUD rig for the streak meter and the streak display on the game's content: a standing
// player (for the score tracker), the main camera (with its sound board, sound on) looking at a
// vehicle stand-in, the HUD camera, the score tracker, the meter with its bar, fill mark,
// particle parent and the three popup templates (the game's popup prefabs), the display with its
// six stage objects, plate and bonus text, and the milestone panel. Every cue the mixer starts is
// kept in `cues` by clip name.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "progression/ScoreAndAchievements.h"
#include "run/StreakBonusDisplay.h"
#include "run/StreakMeter.h"

namespace sb::test {

// Objects refer to each other by paths from the root, so renaming one means changing the paths to
// it. The popup templates are inactive, which keeps them out of the type searches that count
// spawned copies; their "set" blocks point them at this scene's cameras, vehicle and marker. Stage
// and bonus renderers start disabled, so one found enabled was turned on by the display.
// layoutClass 2 lets the meter spawn popups; with 0 it spawns none.
inline constexpr const char* kStreakHudScene = R"({
  "objects": [
    {"name": "MainCameraObject", "position": [0, 0, -10],
     "components": [{"type": "Camera"}, {"type": "AudioSource", "playOnAwake": false},
                    {"type": "SoundBoard", "soundOn": true, "streakBonusClip": "CueStreakBonus",
                     "streakResetClip": "CueStreakReset"}]},
    {"name": "Vehicle", "position": [0, -1, 0]},
    {"name": "HudCamera", "position": [0.85, -1.592, -10],
     "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 1.5}]},
    {"name": "PlayerObject", "components": [{"type": "PlayerRunController", "speed": 0}]},
    {"name": "ScoreObject", "components": [{"type": "ScoreAndAchievements"}]},
    {"name": "Meter", "euler": [90, 0, 0],
     "components": [{"type": "StreakMeter", "layoutClass": 2, "bar": "/Meter/Bar",
                     "marker": "/Meter/Marker", "particlePrefab": "prefab:StreakMeterParticle",
                     "popupPrefab1": "/Popup1", "popupPrefab2": "/Popup2",
                     "popupPrefab3": "/Popup3"}],
     "children": [{"name": "Bar", "position": [-0.031, 0, 1.087]},
                  {"name": "Marker", "position": [-0.031, -0.01, 1.087]},
                  {"name": "ParticleParentObject"}]},
    {"prefab": "MeterPopup1", "name": "Popup1", "active": false,
     "set": {"WorldPointPopup": {"sourceCamera": "/MainCameraObject",
             "targetCamera": "/HudCamera", "startPoint": "/Vehicle",
             "targetPoint": "/Meter/Marker"}}},
    {"prefab": "MeterPopup2", "name": "Popup2", "active": false,
     "set": {"WorldPointPopup": {"sourceCamera": "/MainCameraObject",
             "targetCamera": "/HudCamera", "startPoint": "/Vehicle",
             "targetPoint": "/Meter/Marker"}}},
    {"prefab": "MeterPopup3", "name": "Popup3", "active": false,
     "set": {"WorldPointPopup": {"sourceCamera": "/MainCameraObject",
             "targetCamera": "/HudCamera", "startPoint": "/Vehicle",
             "targetPoint": "/Meter/Marker"}}},
    {"name": "StreakDisplayObject", "position": [1.65, -0.5, 0],
     "components": [{"type": "StreakBonusDisplay",
                     "stageObject1": "/StreakDisplayObject/S1",
                     "stageObject2": "/StreakDisplayObject/S2",
                     "stageObject3": "/StreakDisplayObject/S3",
                     "stageObject4": "/StreakDisplayObject/S4",
                     "stageObject5": "/StreakDisplayObject/S5",
                     "finalStageObject": "/StreakDisplayObject/Final",
                     "tiltPart": "/StreakDisplayObject/Plate", "milestonePanel": "/Panel",
                     "milestoneText": "/Panel/Text", "scoreObject": "/ScoreObject",
                     "bonusText": "/StreakDisplayObject/Bonus", "displayCamera": "/HudCamera"}],
     "children": [
       {"name": "S1", "position": [0, 0.2, 0], "components": [{"type": "MeshRenderer", "enabled": false}]},
       {"name": "S2", "position": [0, 0.1, 0], "components": [{"type": "MeshRenderer", "enabled": false}]},
       {"name": "S3", "position": [0, 0.3, 0], "components": [{"type": "MeshRenderer", "enabled": false}]},
       {"name": "S4", "position": [0, 0.4, 0], "components": [{"type": "MeshRenderer", "enabled": false}]},
       {"name": "S5", "position": [0, 0.5, 0], "components": [{"type": "MeshRenderer", "enabled": false}]},
       {"name": "Final", "components": [{"type": "MeshRenderer", "enabled": false}]},
       {"name": "Plate"},
       {"name": "Bonus", "components": [{"type": "TextMesh"},
                                        {"type": "MeshRenderer", "enabled": false}]}]},
    {"name": "Panel", "children": [{"name": "Text", "components": [{"type": "TextMesh"}]}]}
  ]
})";

class StreakHudRig : public ::testing::Test {
protected:
    // Can be called again within a test: the new engine replaces the old one and the three
    // pointers are looked up afresh, so score, stage and meter start over. The names must match
    // those in kStreakHudScene.
    void SetUp() override {
        engine = MakeEngine();
        engine->audio().SetEventHook([this](const VoiceEvent& e) {
            // Other voice events are ignored, so a cue is logged when it starts and not again when
            // it ends.
            if (e.kind == VoiceEventKind::Started) cues.push_back(e.clip);
        });
        AddSceneText(*engine, kStreakHudScene);
        meter = engine->scene().Find("Meter")->GetComponent<StreakMeter>();
        display = engine->scene().Find("StreakDisplayObject")->GetComponent<StreakBonusDisplay>();
        score = engine->scene().Find("ScoreObject")->GetComponent<ScoreAndAchievements>();
        StepFrames(*engine, 2);  // past the starts and the display's set-up frame
        // Cues started while the scene came up would otherwise count as the test's own.
        cues.clear();
    }
    // The hook captures this fixture. Members are destroyed in reverse order, so cues is gone
    // before the engine; a voice started during the engine's destruction would then be written to
    // a dead vector.
    void TearDown() override { engine->audio().SetEventHook(nullptr); }

    // Takes a plain name such as "Panel" or a path such as "/Panel/Text". The object must exist,
    // as the result is dereferenced at once.
    Transform& Object(const char* path) const { return engine->scene().Find(path)->transform(); }
    float Now() const { return engine->time().time(); }
    // Time passes in whole frames, 60 to the second. Adding 0.5 rounds to the nearest: 1.95 s
    // gives 117 frames, and a product just under a whole number does not lose a frame.
    void StepSeconds(float seconds) {
        StepFrames(*engine, static_cast<int>(seconds * 60.0f + 0.5f));
    }

    std::unique_ptr<Engine> engine;
    StreakMeter* meter = nullptr;
    StreakBonusDisplay* display = nullptr;
    ScoreAndAchievements* score = nullptr;
    std::vector<std::string> cues;
};

}  // namespace sb::test
