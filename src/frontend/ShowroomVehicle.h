#pragma once
// A model in the menu's set piece, placed at this component's object and driven by the
// SceneMotion of `motionSource`: the player's selected vehicle (`useSelectedVehicle`, loaded
// through the vehicle table) or the fixed rider model `fixedModelPrefab`. The model sits under
// this object at kModelScale, turned to face along the object's +x; its clips run at
// kClipSpeed x min(1, motionFactor), and the object itself moves along its local +x by
// motionFactor x kDriveSpeed units per second of game time (no clamp: the burst of the set
// drives it out of view, and at rest it keeps creeping).
//
// Start, in this order: the model is made, then the vehicle's anchor attachment is hung under
// the scene's DecorationAnchorObject (the model's own anchor) with the shared per-vehicle pose;
// vehicle 12 carries none, and without an anchor (no model loaded, a rider model) nothing is
// attached. A stored vehicle index outside 0..15 loads no model (logged): the set shows nothing
// here.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

namespace sb {

class SceneMotion;

class ShowroomVehicle : public Behaviour {
public:
    static constexpr float kModelScale = 1.7f;
    static constexpr float kModelYaw = 90.0f;    // degrees, local
    static constexpr float kClipSpeed = 1.3f;    // at full motion
    static constexpr float kDriveSpeed = 30.0f;  // units per second per unit of motionFactor
    static constexpr float kCrossFade = 0.1f;    // seconds
    static constexpr float kBlendWeight = 0.5f;
    static constexpr float kBlendFade = 0.3f;      // seconds
    static constexpr float kRiderPhaseMin = 0.2f;  // seconds into RiderClip
    static constexpr float kRiderPhaseSpread = 0.4f;

    Handle<Transform> motionSource;      // scene data: carries the SceneMotion
    Handle<Transform> model;             // the model animated and driven
    Handle<Transform> fixedModelPrefab;  // scene data: used when useSelectedVehicle is clear
    Handle<SceneMotion> sceneMotion;     // taken from motionSource at start
    Handle<Transform> spawnedModel;      // the copy made at start
    bool useSelectedVehicle = false;     // scene data

    // Start messages, run in this order.
    void LoadShowroomVehicle();
    void AttachShowroomAnchor();
    // Per-frame message.
    void ShowroomDriveUpdate();

private:
    float Motion() const;
    void SetClipSpeeds();
};

}  // namespace sb
