/*
 * Supplies the steps from which the tile spawners build their start message: look up the
 * RunDirector, decide from its counters which group of content the tile gets, place prefabs at the
 * spawner's own pose, then rename, mirror or shift. StartTile has to succeed first, because the
 * draws and the room tests use the director without testing it. Counters and flags live in the
 * director, not in the tile, so what one tile draws changes the odds of those that start after it.
 * Integer draws exclude their upper bound. A missing prefab travels back as null, and the callers
 * test for it.
 */
#include "world/RoadTileSpawner.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "shared/Identifiers.h"
#include "world/HitDebrisObject.h"
#include "world/PowerUpCarrier.h"
#include "world/RunDirector.h"
#include "world/RunPlayer.h"

namespace sb {

namespace {

constexpr int kCarrierTypes = 5;  // Random.Range(1, 5): speed, shield, magnet, coin bonus
constexpr int kForwardFrom = 6;   // of a 0..9 draw, 6 and more shift forward

}  // namespace

void RoadTileSpawner::FourWayMirror(Transform& t, int choice) {
    switch (choice) {
        case 1:
            t.setLocalScale({1.0f, 1.0f, 1.0f});
            break;
        case 2:
            t.setLocalScale({1.0f, 1.0f, -1.0f});
            break;
        case 3:
            t.setLocalScale({-1.0f, 1.0f, 1.0f});
            break;
        case 4:
            t.setLocalScale({-1.0f, 1.0f, -1.0f});
            break;
        default:
            break;  // 0 keeps the scale
    }
}

void RoadTileSpawner::TwoWayMirror(Transform& t, int choice) {
    if (choice == 1) t.setLocalScale({1.0f, 1.0f, 1.0f});
    if (choice == 2) t.setLocalScale({1.0f, 1.0f, -1.0f});
}

// The jitter is drawn before the lookup, so the draw is made even without a director. On false the
// caller must stop, since CarrierRule, DrawTwoGroups and the room tests would dereference a null
// director.
bool RoadTileSpawner::StartTile() {
    jitter = random().Range(-2, 2);
    return FindDirector();
}

bool RoadTileSpawner::FindDirector() {
    RunDirector* found = nullptr;
    if (GameObject* object = scene().Find(ids::DirectorObject)) {
        found = object->GetComponent<RunDirector>();
    }
    director = found;
    if (!found) {
        // ReportFault's run-wide record lives in the director, which is just what is missing here,
        // so the spawner's own flag limits the log.
        if (!faultReported_) {
            log().Error("{}: no RunDirector on {}; the tile stays empty", gameObject().path(),
                        ids::DirectorObject);
            faultReported_ = true;
        }
        return false;
    }
    return true;
}

void RoadTileSpawner::ReportFault(std::string_view what) {
    RunDirector* d = director.get();
    // With a director its run-wide record decides; the local flag counts only without one, and has
    // to be read before the next line sets it.
    const bool first = d ? d->FirstContentFault(what) : !faultReported_;
    faultReported_ = true;
    if (first) log().Error("{}: {}; skipped (logged once)", gameObject().path(), what);
}

// A null prefab gives null without a log line, so each caller decides whether that is a fault. The
// result belongs to the new instance, not to the prefab.
Transform* RoadTileSpawner::Place(Transform* prefab) {
    if (!prefab) return nullptr;
    const Transform& own = transform();
    return &scene().Instantiate(prefab->gameObject(), own.position(), own.rotation()).transform();
}

void RoadTileSpawner::Rename(std::string_view tag) {
    // Taken by reference, so the appends change the object's real name. The variant must already
    // be drawn: with variant 2 the name ends in the tag followed by 2.
    std::string& name = gameObject().name;
    name += tag;
    name += std::to_string(variant);
}

void RoadTileSpawner::SwapTexture(Transform* part, const std::shared_ptr<Texture>& texture) {
    Renderer* renderer = part ? part->gameObject().GetComponent<Renderer>() : nullptr;
    if (!renderer) {
        ReportFault("the tile's texturedPart (with a renderer) is missing for the texture swap");
        return;
    }
    renderer->material()->SetTexture(ids::TexturePropertyB, texture);
}

void RoadTileSpawner::CarrierRule(float lift) {
    const RunDirector& d = *director;
    // A special tile sets tilesSinceSpecial to 0 and a plain one adds 1 before this test, so
    // "below 2" means the special tile itself or the first plain tile after it.
    if (d.carrierAllowed && d.tilesSinceSpecial < 2 && d.straightCount >= 2) PlaceCarrier(lift);
}

void RoadTileSpawner::PlaceCarrier(float lift) {
    RunDirector& d = *director;
    // Spent before anything can fail: a missing prefab, a missing child and a level of 0 all use
    // up the permission.
    d.CarrierSpawned();
    Transform* container = Place(carrierPrefab.get());
    carrier = container;
    if (!container) {
        ReportFault("carrierPrefab is not set");
        return;
    }
    Transform* child = container->Find(ids::PowerUpCarrierChild);
    PowerUpCarrier* typed = child ? child->gameObject().GetComponent<PowerUpCarrier>() : nullptr;
    if (!typed) {
        ReportFault("the carrier container has no PowerUpCarrierChild with a PowerUpCarrier");
        scene().Destroy(&container->gameObject());
        return;
    }
    const int type = random().Range(1, kCarrierTypes);
    typed->powerUpType = type;
    container->Translate(Vector3(0.0f, lift, 0.0f), Space::World);
    // The draw gives 1 to 4, so the last branch stands for type 4. The level is read after the
    // draw and nothing is redrawn: a type at level 0 leaves the tile without a carrier.
    const int level = type == 1   ? d.speedPowerUpLevel
                      : type == 2 ? d.shieldLevel
                      : type == 3 ? d.magnetLevel
                                  : d.coinBonusLevel;
    // A power-up that was never bought is not offered; the permission stays spent.
    if (level == 0) scene().Destroy(&container->gameObject());
}

// Expects that this tile has already been added to the counter. After a special tile (0) the first
// plain tile reads 1 and has room; the second reads 2 and has not.
bool RoadTileSpawner::HitObjectRoom() const {
    const RunDirector& d = *director;
    return d.hitObjectDue && d.tilesSinceSpecial <= 1 && !d.zoneActive;
}

Transform* RoadTileSpawner::PlaceHitObject(Transform* prefab, int level) {
    Transform* placed = Place(prefab);
    if (!placed) return nullptr;
    if (auto* hit = placed->gameObject().GetComponent<HitDebrisObject>()) {
        hit->hitLevel = level;
    } else {
        // The object stays where it was placed, without a level; only the missing component is
        // reported.
        ReportFault("the hit object prefab has no HitDebrisObject");
    }
    return placed;
}

bool RoadTileSpawner::TrailRoom() const {
    const RunDirector& d = *director;
    return !d.trailActive && d.pendingPickups > 10;
}

Transform* RoadTileSpawner::PlaceTrail(float height) {
    Transform* trail = Place(trailPrefab.get());
    if (!trail) return nullptr;
    Vector3 p = trail->position();
    // An absolute world height, unlike the carrier's lift, which is added to the spawner's height.
    p.y = height;
    trail->setPosition(p);
    return trail;
}

Transform* RoadTileSpawner::PlaceTrailIfRoom(float height) {
    return TrailRoom() ? PlaceTrail(height) : nullptr;
}

// Both draws run from 0 to chanceSum inclusive and compare with <=, so a weight of 0 still wins on
// a draw of 0. With specialChance 30 and narrowChance 20, an r1 of 0..30 out of 0..50 gives the
// special group (31 in 51). Otherwise a fresh r2 of 0..20 gives the narrow group (21 in 51), and
// 21..50 leaves the tile empty.
RoadTileSpawner::TwoGroupDraw RoadTileSpawner::DrawTwoGroups() {
    RunDirector& d = *director;
    if (!IsSpecialTile(d.tilesSinceSpecial, d.density, jitter)) {
        d.tilesSinceSpecial += 1;
        return TwoGroupDraw::Plain;
    }
    // Reset even when the tile ends up Empty. With density 3 and jitter 0 the counter must then
    // climb back to 3 before a tile is special again (3 + 3 + 0 = 6, more than 5).
    d.tilesSinceSpecial = 0;
    chanceSum = d.specialChance + d.narrowChance;
    const int r1 = random().Range(0, chanceSum + 1);
    if (r1 <= d.specialChance || d.forceSpecial) return TwoGroupDraw::Special;
    const int r2 = random().Range(0, chanceSum + 1);
    return r2 <= d.narrowChance ? TwoGroupDraw::Narrow : TwoGroupDraw::Empty;
}

// The force is cleared before the placing, so a missing prefab uses it up too. On this path
// CarrierRule sees the counter at 0, as DrawTwoGroups has just set it.
Transform* RoadTileSpawner::PlaceSpecialVariant(Transform* prefab, float lift) {
    Rename(ids::SpecialNameTag);
    director->forceSpecial = false;
    Transform* placed = Place(prefab);
    if (placed) {
        CarrierRule(lift);
        if (variant == 1) StartRemoveSelf();
    }
    return placed;
}

Transform* RoadTileSpawner::PlaceNarrowVariant() {
    variant = random().Range(1, 3);
    Rename(ids::ContentNameTag);
    return Place(variant == 1 ? narrowPrefab1.get() : narrowPrefab2.get());
}

void RoadTileSpawner::DrawFourWayMirror(Transform& t, int lowest) {
    // From 0 there are five outcomes, one of which leaves the scale alone; from 1 the scale is set
    // whatever is drawn.
    mirrorChoice = random().Range(lowest, 5);
    FourWayMirror(t, mirrorChoice);
}

void RoadTileSpawner::DrawTwoWayMirror(Transform& t, int lowest) {
    mirrorChoice = random().Range(lowest, 3);
    TwoWayMirror(t, mirrorChoice);
}

// Both moves follow the object's own axes. It was placed with the spawner's rotation, so the
// offset turns with the road.
void RoadTileSpawner::ShiftBy(Transform& t, bool backward, float along, float side) {
    t.Translate(Vector3(0.0f, 0.0f, backward ? -along : along));
    t.Translate(Vector3(side, 0.0f, 0.0f));
}

// Six of ten draws (0..5) go backward. The order of the draws is fixed: direction, along, then
// side. Draws of 3, 12.0 and -4.0 move the object by -12 on its z and -4 on its x.
void RoadTileSpawner::ScatterShift(Transform& t, float nearest, float farthest, float sideReach) {
    const bool backward = random().Range(0, 10) < kForwardFrom;
    const float along = random().Range(nearest, farthest);
    ShiftBy(t, backward, along, random().Range(-sideReach, sideReach));
}

Transform* RoadTileSpawner::PlaceScattered(float nearest, float farthest, float sideReach) {
    Transform* placed = Place(scatterPrefab.get());
    if (placed) ScatterShift(*placed, nearest, farthest, sideReach);
    return placed;
}

// The first object is not reported to the caller; the second is returned for one that keeps track
// of the object placed last.
Transform* RoadTileSpawner::PlaceHighDetailScatter() {
    const RunDirector* d = director.get();
    if (!d || !d->highDetailDevice || !scatterPrefab) return nullptr;
    PlaceScattered(9.0f, 15.0f, 10.0f);
    return PlaceScattered(9.0f, 15.0f, 10.0f);
}

float RoadTileSpawner::Distance() const {
    const RunDirector* d = director.get();
    // A missing director or player reads as distance 0, so choices that open up with distance stay
    // closed.
    const RunPlayer* player = d ? d->player.get() : nullptr;
    return player ? player->ReadCounters().distance : 0.0f;
}

// This only schedules the removal: the rest of the start message still runs on a live object. The
// wait comes from the derived class through RemoveSelfDelay.
void RoadTileSpawner::StartRemoveSelf() {
    StartCoroutine(RemoveSelfRoutine());
}

Routine RoadTileSpawner::RemoveSelfRoutine() {
    co_await WaitForSeconds(RemoveSelfDelay());
    // The placed instances are not children of this object: they stay.
    scene().Destroy(&gameObject());
}

// RoadTileSpawnerA and RoadTileSpawnerB name this class as their base when they register, so the
// shared fields are listed only here.
SB_REGISTER_COMPONENT(RoadTileSpawner) {
    using S = RoadTileSpawner;
    t.Field("director", &S::director);
    t.Field("carrier", &S::carrier);
    t.Field("carrierPrefab", &S::carrierPrefab);
    t.Field("specialPrefab1", &S::specialPrefab1);
    t.Field("specialPrefab2", &S::specialPrefab2);
    t.Field("narrowPrefab1", &S::narrowPrefab1);
    t.Field("narrowPrefab2", &S::narrowPrefab2);
    t.Field("scatterPrefab", &S::scatterPrefab);
    t.Field("trailPrefab", &S::trailPrefab);
    t.Field("jitter", &S::jitter);
    t.Field("variant", &S::variant);
    t.Field("mirrorChoice", &S::mirrorChoice);
    t.Field("chanceSum", &S::chanceSum);
    t.Field("mirrorFour", &S::mirrorFour);
    t.Method("StartRemoveSelf", &S::StartRemoveSelf);
}

}  // namespace sb
