#pragma once
// The HUD's streak meter: coins and pickups add points (0 to 100), an overflow empties it and
// raises the streak stage of the bonus display on StreakDisplayObject. While it holds more than
// 25 points, particles drift along the meter toward the fill mark; every collected coin or
// pickup sends a popup from the vehicle on screen toward the meter.
//
// Frame: the bar, the fill mark and ParticleParentObject share the meter's local frame, in which
// the meter runs along z from 1.087 (empty) to 0.242 (full). Popups are copied at the meter's
// world position and place their screen picture in pixels, so the meter object sits at world
// x = y = 0 (the HUD camera frames it).
//
// Clock: game time throughout.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

namespace sb {

class StreakBonusDisplay;

class StreakMeter : public Behaviour {
public:
    static constexpr int kFull = 100;            // points that raise the stage
    static constexpr int kParticleFloor = 25;    // particles only above this many points
    static constexpr float kEmptyZ = 1.087f;     // fill mark's local z, empty meter
    static constexpr float kFullZ = 0.242f;      // fill mark's local z, full meter
    static constexpr float kBarWidth = 1.153f;   // bar's local x scale
    static constexpr float kBarLength = -17.0f;  // bar's local z scale when full

    Handle<Transform> popupPrefab1;  // scene data: inactive popup templates by pickup kind
    Handle<Transform> popupPrefab3;
    Handle<Transform> popupPrefab2;
    Handle<Transform> bar;             // scene data: scaled along its negative z by the points
    Handle<Transform> marker;          // scene data: the fill mark, moved along local z
    Handle<Transform> particlePrefab;  // scene data: particle template
    Handle<StreakBonusDisplay> streakDisplay;  // set at start: on StreakDisplayObject
    Handle<Transform> lastParticle;
    Handle<Transform> lastPopup;
    Handle<Transform> particleParent;  // set at start: ParticleParentObject
    // Meter points, 0 to 100; coins and pickups add to it without a bound, the next update
    // turns 100 or more into a stage (the excess is dropped).
    int meter = 0;
    float nextParticleTime = 0.0f;  // seconds of game time
    // Local z below which a particle is removed, from the points every frame (1.08 .. 0.23).
    float particleLimit = 0.0f;
    // HUD layout class; popups are made only for classes 2 and 3.
    int layoutClass = 0;

    // Each copies the popup template of its kind (1, 2 or 3) at the meter and activates it.
    void SpawnMeterPopup1();
    void SpawnMeterPopup2();
    void SpawnMeterPopup3();
    // Empties the meter, raises the streak stage (at most 4) and starts the display's stage
    // routine on this meter (also when the stage stayed at 4).
    void AdvanceStreakStage();

    // Start message.
    void InitStreakMeter();
    // Per-frame message: overflow, particle limit, particles, bar and fill mark, in that order.
    void StreakMeterUpdate();

private:
    void SpawnPopup(const Handle<Transform>& popupTemplate);
    void SpawnParticle();
};

}  // namespace sb
