/*
 * Copies prefabs into the scene and adjusts the copies. The class keeps no state: callers pass in
 * the scene, the random source and the fields to update. The other placing methods build on Place
 * and check its null result before they touch a copy.
 */
#include "world/PropPlacement.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace sb {

Transform* PropPlacement::Place(Scene& scene, const Transform* prefab, const Transform& at) {
    if (!prefab) return nullptr;
    return &scene.Instantiate(prefab->gameObject(), at.position(), at.rotation()).transform();
}

Transform* PropPlacement::ShowMarker(Scene& scene, const Transform* markerPrefab,
                                     Transform& spawner) {
    Transform* marker = Place(scene, markerPrefab, spawner);
    if (marker) marker->SetParent(&spawner);
    return marker;
}

void PropPlacement::Shift(Transform& copy, float side, float along) {
    // Neither move turns the copy, so the two add up: side 3 and along 5 end at (3, 0, 5) in its
    // own axes.
    copy.Translate(Vector3::right() * side);
    copy.Translate(Vector3(0.0f, 0.0f, along));
}

Transform* PropPlacement::PlaceShifted(Scene& scene, const Transform* prefab, const Transform& at,
                                       float side, float along) {
    Transform* copy = Place(scene, prefab, at);
    if (copy) Shift(*copy, side, along);
    return copy;
}

void PropPlacement::SetUniformScale(Transform& copy, float s) {
    copy.setLocalScale(Vector3(s, s, s));
}

void PropPlacement::SetYawOnly(Transform& copy, float yaw) {
    copy.setEulerAngles(Vector3(0.0f, yaw, 0.0f));
}

void PropPlacement::PlaceAndOrient(Scene& scene, Random& random, const Transform* prefab,
                                   const Transform& at, Handle<Transform>& placedProp,
                                   bool& randomScale, bool randomYaw) {
    if (prefab) {
        randomScale = true;
        placedProp = Place(scene, prefab, at);
    }
    // If neither a prop nor a marker was placed, this is null and both draws below are skipped, so
    // the random sequence does not advance.
    Transform* placed = placedProp.get();
    if (randomScale && placed) SetUniformScale(*placed, random.Range(0.8f, 1.2f));
    if (randomYaw && placed) SetYawOnly(*placed, random.Range(0.0f, 360.0f));
}

}  // namespace sb
