#pragma once
// A short-lived trigger under a chain post (with a kinematic body: two static colliders never
// meet) that finds the neighbouring post for the post's SegmentChain. A post whose collider
// touches it 10.5 to 22.4 units away, turned about 70.7 to 264.6 degrees from the probe's post
// (raw world Euler angles compared), and not already the start of a linked chain becomes the
// chain's end point. The probe removes its object three frames after its start, or one frame
// after a link.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace sb {

class Collider;

class ChainLinkProbe : public Behaviour {
public:
    static constexpr float kMinSqrDistance = 110.0f;  // squared world units, excluded
    static constexpr float kMaxSqrDistance = 500.0f;  // excluded
    static constexpr float kMinTurn = 50.0f;          // squared Euler difference × 0.01, excluded
    static constexpr float kMaxTurn = 700.0f;         // excluded

    Handle<GameObject> parentObject;  // the post, set at start; it carries the SegmentChain
    bool armed = true;                // scene data may clear it

    // Trigger-contact message.
    Routine ProbeTrigger(Collider& other);
    // Start message.
    Routine BeginChainLinkProbe();

    // Whether a post at `other` may be linked from a post at `own` (distance and turn tests).
    static bool Accepts(const Transform& own, const Transform& other);

private:
    Routine ProbeLinkRoutine(Handle<GameObject> other);
    Routine ProbeLifetimeRoutine();
};

}  // namespace sb
