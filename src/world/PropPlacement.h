#pragma once
// The placement steps the prop spawners share. A placed copy stands at the scene's root, so it
// outlives the spawner and the road piece that carried it (each prop prefab brings its own
// cleanup); only the marker copy of a group spawner is parented to the spawner and goes with it.
#include "platform/core/Handle.h"
#include "platform/core/Vector3.h"

namespace sb {

class Random;
class Scene;
class Transform;

class PropPlacement {
public:
    // A copy of `prefab` at the world position and rotation of `at`; null for an empty prefab.
    static Transform* Place(Scene& scene, const Transform* prefab, const Transform& at);
    // The marker copy: placed like a prop, then made a child of `spawner`; null when empty.
    static Transform* ShowMarker(Scene& scene, const Transform* markerPrefab, Transform& spawner);
    // Moves a copy `side` units along its own x axis, then `along` units along its own z axis.
    static void Shift(Transform& copy, float side, float along);
    // Place, then Shift: a copy beside `at` in the axes of `at`; null for an empty prefab.
    static Transform* PlaceShifted(Scene& scene, const Transform* prefab, const Transform& at,
                                   float side, float along);
    // Local scale (s, s, s), replacing the prefab's.
    static void SetUniformScale(Transform& copy, float s);
    // World Euler angles (0, yaw, 0): pitch and roll go to 0.
    static void SetYawOnly(Transform& copy, float yaw);
    // The group spawners' placing after the marker's wait: a set `prefab` is placed at `at`,
    // becomes `placedProp` and sets `randomScale`. Then the copy placed last (the prop, or else
    // the marker copy) gets a size of 0.8..1.2 when `randomScale` and a yaw of 0..360 when
    // `randomYaw`, drawn from `random` in that order.
    static void PlaceAndOrient(Scene& scene, Random& random, const Transform* prefab,
                               const Transform& at, Handle<Transform>& placedProp,
                               bool& randomScale, bool randomYaw);
};

}  // namespace sb
