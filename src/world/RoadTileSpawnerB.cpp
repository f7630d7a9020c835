/*
 * Fills one tile by one of three routes: scripted, special or plain. An intro event taken from the
 * director, or flags already set on the component, select the scripted route; otherwise the
 * director's counters decide. The group methods place the object, start the removal of this
 * spawner where the new object calls for it, and set mirrorFour or mirrorTwo, which the start
 * message applies afterwards. Extra objects and a possible trail come last. The director's
 * forceSpecial and afterSpecial carry over from one tile to the next.
 */
#include "world/RoadTileSpawnerB.h"

#include "platform/content/AssetTraits.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Texture.h"
#include "shared/Identifiers.h"
#include "world/HintStarter.h"
#include "world/RandomDelaySpawner.h"
#include "world/RunDirector.h"

namespace sb {

void RoadTileSpawnerB::TileSpawnStart() {
    if (!StartTile()) return;
    RunDirector& d = *director;
    // Drawn whatever the tile becomes, though only PlainTile reads it.
    plainChoice = random().Range(0, 7);
    // Has to come before the contentPending test, since taking an event is what sets that flag in
    // an intro run.
    if (d.introRun) TakeIntroEvent();
    Transform* placed = nullptr;
    if (contentPending) {
        // Scripted content leaves the special-tile counters and permissions alone.
        contentPending = false;
        placed = PlaceScripted();
    } else if (IsSpecialTile(d.tilesSinceSpecial, d.density, jitter)) {
        placed = SpecialTile();
    } else {
        placed = PlainTile();
    }
    if (placed) {
        // Both mirrors set the scale, so if both flags are on, the two-way draw replaces the
        // four-way result unless it is 0.
        if (mirrorFour) DrawFourWayMirror(*placed, 0);
        if (mirrorTwo) DrawTwoWayMirror(*placed, 0);
    }
    // The routine's first part (the extra object's draws) runs now, before the trail draw.
    if (!noExtraObjects) StartExtraObjects();
    // Draws of 4..9 pass, six in ten. The draw is made only once the tile is known to be plain and
    // to have room for a trail.
    if (plainTile && TrailRoom() && random().Range(0, 10) >= 4 && trailPrefab) {
        PlaceTrail(kTrailHeight);
    }
}

void RoadTileSpawnerB::TakeIntroEvent() {
    RunDirector& d = *director;
    // The builder's turn kinds stay queued for the road chain builder: peek before taking.
    if (!d.eventQueued || d.queuedEvent >= kFirstBuilderEvent) return;
    eventKind = d.TakePendingEvent();
    int hintStep = 0;
    switch (eventKind) {
        case -1:
            contentPending = true;
            pendingWide1 = true;
            break;
        case 1:
            contentPending = true;
            pendingSpecial1 = true;
            hintStep = kJumpHintStep;
            break;
        case 2:
            contentPending = true;
            pendingNarrow = true;
            hintStep = kNarrowHintStep;
            break;
        case 3:
            contentPending = true;
            pendingTrail = true;
            break;
        case 4:
            contentPending = true;
            pendingHitObject = true;
            break;
        default:
            break;  // dropped
    }
    // Only events 1 and 2 set a step. The hint starter is placed in addition to the content and is
    // not returned, so the mirrors do not touch it.
    if (hintStep == 0) return;
    if (Transform* hint = Place(hintStarterPrefab.get())) {
        if (auto* starter = hint->gameObject().GetComponent<HintStarter>()) {
            starter->stepId = hintStep;
        } else {
            ReportFault("the hint starter prefab has no HintStarter");
        }
    }
}

// The flags are tested in a fixed order and the first one set wins. Unlike WideGroup, this path
// sets neither mirror flag, so a scripted wide piece stays unmirrored unless the component already
// carries one.
Transform* RoadTileSpawnerB::PlaceScripted() {
    if (pendingSpecial1) {
        Transform* placed = Place(specialPrefab1.get());
        if (placed) StartRemoveSelf();
        return placed;
    }
    if (pendingWide1) return PlaceWide1();
    if (pendingSpecial2) {
        if (!specialPrefab2) return nullptr;
        if (texturedPart) Swap();
        return Place(specialPrefab2.get());
    }
    // The event fixes the group, not the variant: NarrowGroup still draws one of its three.
    if (pendingNarrow) return NarrowGroup();
    if (pendingTrail) {
        Transform* trail = PlaceTrail(kTrailHeight);
        if (!trail) ReportFault("trailPrefab is not set for a scripted trail");
        return trail;
    }
    if (pendingHitObject) {
        if (!hitObjectPrefab) {
            ReportFault("hitObjectPrefab is not set for a scripted hit object");
            return nullptr;
        }
        return PlaceHitObject(hitObjectPrefab.get(), kScriptedHitLevel);
    }
    return nullptr;  // a course piece without content, or only the plain-tile flag
}

Transform* RoadTileSpawnerB::PlainTile() {
    RunDirector& d = *director;
    // A forced special that meets a plain tile lapses here; it does not wait for the next special
    // tile.
    d.forceSpecial = false;
    plainTile = true;
    // Counted before the hit object test and the carrier rule, which both accept a counter of at
    // most 1, that is, the first plain tile after a special one.
    d.tilesSinceSpecial += 1;
    if (HitObjectRoom()) {
        // A hit object and nothing else.
        if (hitObjectPrefab) {
            d.hitObjectDue = false;
            PlaceHitObject(hitObjectPrefab.get(), d.hitObjectLevel);
        }
        return nullptr;
    }
    Transform* placed = nullptr;
    if (plainChoice == 1) {
        placed = Place(plainPrefab1.get());
        mirrorFour = placed != nullptr;
    } else if (plainChoice >= 3) {
        // Choices 3..6 map to indexes 0..3: a 5 takes choices[2], which is plainPrefab5. Choices 0
        // and 2 place no plain object.
        Transform* const choices[] = {plainPrefab3.get(), plainPrefab4.get(), plainPrefab5.get(),
                                      plainPrefab6.get()};
        placed = Place(choices[plainChoice - 3]);
        shiftPlain = placed != nullptr;
    }
    if (shiftPlain) {
        // Draws of 0..5 go backward, six in ten. The second move then lowers the object by 1, 2 or
        // 3 whole units on its own y axis.
        const bool backward = random().Range(0, 10) <= 5;
        placed->Translate(Vector3(0.0f, 0.0f, backward ? -kPlainShift : kPlainShift));
        placed->Translate(Vector3(0.0f, static_cast<float>(random().Range(-3, 0)), 0.0f));
    }
    // In this class only plain tiles can get a carrier; the special, wide and narrow groups do not
    // ask for one.
    CarrierRule(0.0f);
    return placed;
}

// Unlike DrawTwoGroups this has no empty outcome: narrow takes whatever the other two leave. With
// weights special 30, narrow 20 and wide 10, r1 and r2 run over 0..60. An r1 of 0..30 gives the
// special group (31 in 61); otherwise an r2 of 0..10 gives wide (11 in 61) and the rest narrow.
// narrowChance therefore acts only through the sum.
Transform* RoadTileSpawnerB::SpecialTile() {
    RunDirector& d = *director;
    d.tilesSinceSpecial = 0;
    chanceSum = d.specialChance + d.narrowChance + d.wideChance;
    const int r1 = random().Range(0, chanceSum + 1);
    if (r1 <= d.specialChance || d.forceSpecial) return SpecialGroup();
    const int r2 = random().Range(0, chanceSum + 1);
    // SpecialGroup sets afterSpecial and WideGroup clears it, so once a special group has come, a
    // wide one must follow before a narrow one can be drawn again.
    if (r2 <= d.wideChance || d.afterSpecial) return WideGroup();
    return NarrowGroup();
}

Transform* RoadTileSpawnerB::SpecialGroup() {
    RunDirector& d = *director;
    d.afterSpecial = true;
    variant = random().Range(1, 3);
    Rename(ids::SpecialNameTag);
    // A forced special takes specialPrefab1 whatever was drawn. Clearing the force in this branch
    // alone is enough, because the lines below run only when it was not set.
    if (variant == 1 || d.forceSpecial) {
        d.forceSpecial = false;
        Transform* placed = Place(specialPrefab1.get());
        if (placed) StartRemoveSelf();
        return placed;
    }
    if (!specialPrefab2) return nullptr;
    // Tested first because Swap reports a missing part as a fault, and for this variant the part
    // is optional.
    if (texturedPart) Swap();
    return Place(specialPrefab2.get());
}

Transform* RoadTileSpawnerB::WideGroup() {
    director->afterSpecial = false;
    variant = random().Range(1, 7);
    Rename(ids::ContentNameTag);
    if (variant == 1) {
        Transform* placed = PlaceWide1();
        mirrorFour = placed != nullptr;
        return placed;
    }
    if (variant == 2) {
        Transform* placed = Place(widePrefab2.get());
        if (placed) {
            mirrorTwo = true;
            StartRemoveSelf();
        }
        return placed;
    }
    Transform* const others[] = {widePrefab3.get(), widePrefab4.get(), widePrefab5.get(),
                                 widePrefab6.get()};
    // Variants 3..6 use indexes 0..3: variant 5 takes others[2], which is widePrefab5. Unlike
    // variants 1 and 2, they leave the spawner's own object in place.
    Transform* placed = Place(others[variant - 3]);
    mirrorFour = placed != nullptr;
    return placed;
}

Transform* RoadTileSpawnerB::PlaceWide1() {
    // Replaces the whole straight: never remove the piece without its replacement.
    Transform* placed = Place(widePrefab1.get());
    if (placed) {
        StartRemoveSelf();
    } else {
        ReportFault("widePrefab1 is not set");
    }
    return placed;
}

// Variants 1 and 2 also change the texture of the tile's own part, whether or not their prefab is
// set. Variant 3 leaves the texture and lowers its object instead, in world space, so that the
// drop is vertical whatever the object's rotation.
Transform* RoadTileSpawnerB::NarrowGroup() {
    variant = random().Range(1, 4);
    Rename(ids::ContentNameTag);
    if (variant == 1) {
        Transform* placed = Place(narrowPrefab1.get());
        Swap();
        return placed;
    }
    if (variant == 2) {
        Swap();
        return Place(narrowPrefab2.get());
    }
    Transform* placed = Place(narrowPrefab3.get());
    if (placed) placed->Translate(Vector3(0.0f, -kNarrow3Drop, 0.0f), Space::World);
    return placed;
}

void RoadTileSpawnerB::Swap() {
    SwapTexture(texturedPart.get(), swapTexture);
}

void RoadTileSpawnerB::StartExtraObjects() {
    StartCoroutine(ExtraObjectsRoutine());
}

// The whole-number counterpart of ScatterShift: along is 9..13 and side -6..5, as upper bounds are
// excluded. Draws of 7, 11 and -6 move the object by 11 on its z and -6 on its x.
void RoadTileSpawnerB::WholeShift(Transform& t) {
    const bool backward = random().Range(0, 10) <= 5;
    const int along = random().Range(9, 14);
    ShiftBy(t, backward, static_cast<float>(along), static_cast<float>(random().Range(-6, 6)));
}

// The director is looked up again after the waits, since it may have changed or gone in the
// meantime. With the junction window closed the tile gets an extra object and four scatter
// objects, and a second extra object if the window has opened by the second reading. With the
// window open from the start it gets the one extra object and none of those four. A high-detail
// device adds two scatter objects in either case.
Routine RoadTileSpawnerB::ExtraObjectsRoutine() {
    constexpr float kWait = 0.1f;
    constexpr int kScatterCount = 4;
    constexpr int kHighDetailCount = 2;
    // The window is read twice: it may open during the first part's waits.
    if (RunDirector* d = director.get(); d && !d->junctionWindow) {
        if (Transform* extra = Place(extraPrefab.get())) {
            // Only the extra object of the closed-window part is switched to long range; the one
            // placed in an open window keeps its prefab's setting.
            if (Distance() > kLongRangeDistance) {
                if (auto* spawner = extra->gameObject().GetComponent<RandomDelaySpawner>()) {
                    spawner->longRange = true;
                } else {
                    ReportFault("the extra object has no RandomDelaySpawner");
                }
            }
            WholeShift(*extra);
            // The waits belong to the extra object: without one, the scatter objects follow at
            // once.
            co_await NextFrame();
            co_await WaitForSeconds(kWait);
        }
        if (scatterPrefab) {
            for (int i = 0; i < kScatterCount; ++i)
                PlaceScattered(9.0f, 15.0f, 10.0f);
        }
    }
    RunDirector* d = director.get();
    if (!d) co_return;
    if (d->junctionWindow) {
        if (Transform* extra = Place(extraPrefab.get())) {
            WholeShift(*extra);
            co_await NextFrame();
            co_await WaitForSeconds(kWait);
        }
    }
    d = director.get();
    if (d && d->highDetailDevice && scatterPrefab) {
        for (int i = 0; i < kHighDetailCount; ++i)
            PlaceScattered(9.0f, 15.0f, 10.0f);
        co_await NextFrame();
    }
}

// The pending flags are registered as fields beside the prefabs, so scripted content can also be
// set up without an intro event. pendingSpecial2 is one that no case of TakeIntroEvent sets.
SB_REGISTER_COMPONENT(RoadTileSpawnerB) {
    using B = RoadTileSpawnerB;
    t.Base<RoadTileSpawner>();
    t.Field("swapTexture", &B::swapTexture);
    t.Field("texturedPart", &B::texturedPart);
    t.Field("widePrefab1", &B::widePrefab1);
    t.Field("widePrefab2", &B::widePrefab2);
    t.Field("widePrefab3", &B::widePrefab3);
    t.Field("widePrefab4", &B::widePrefab4);
    t.Field("widePrefab5", &B::widePrefab5);
    t.Field("widePrefab6", &B::widePrefab6);
    t.Field("narrowPrefab3", &B::narrowPrefab3);
    t.Field("plainPrefab1", &B::plainPrefab1);
    t.Field("plainPrefab3", &B::plainPrefab3);
    t.Field("plainPrefab4", &B::plainPrefab4);
    t.Field("plainPrefab5", &B::plainPrefab5);
    t.Field("plainPrefab6", &B::plainPrefab6);
    t.Field("extraPrefab", &B::extraPrefab);
    t.Field("hitObjectPrefab", &B::hitObjectPrefab);
    t.Field("hintStarterPrefab", &B::hintStarterPrefab);
    t.Field("plainChoice", &B::plainChoice);
    t.Field("shiftPlain", &B::shiftPlain);
    t.Field("plainTile", &B::plainTile);
    t.Field("mirrorTwo", &B::mirrorTwo);
    t.Field("noExtraObjects", &B::noExtraObjects);
    t.Field("contentPending", &B::contentPending);
    t.Field("pendingSpecial1", &B::pendingSpecial1);
    t.Field("pendingWide1", &B::pendingWide1);
    t.Field("pendingNarrow", &B::pendingNarrow);
    t.Field("pendingTrail", &B::pendingTrail);
    t.Field("pendingHitObject", &B::pendingHitObject);
    t.Field("pendingSpecial2", &B::pendingSpecial2);
    t.Field("eventKind", &B::eventKind);
    t.Start(&B::TileSpawnStart);
    t.Method("StartExtraObjects", &B::StartExtraObjects);
}

}  // namespace sb
