/*
 * Extends the road piece by piece: a spawn point waits until the player is near, places a road
 * piece and usually the next spawn point, then destroys itself. Tick triggers BuildNextPiece,
 * which picks one case by fixed priority. A case either places its objects itself or fills
 * piecePrefab and the mirror and spawn point flags for the common end of the build. What must
 * outlast one builder, such as turn counts, event flags and the mirror toggle, lives in the shared
 * RunDirector, so each build's writes steer the next choice.
 */
#include "world/RoadChainBuilder.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "platform/core/TypeRegistry.h"
#include "shared/Identifiers.h"
#include "world/RoadTileSpawnerB.h"
#include "world/RunDirector.h"
#include "world/RunPlayer.h"

namespace sb {

// --- start and build trigger ------------------------------------------------------------------

void RoadChainBuilder::InitRoadChainBuilder() {
    GameObject* playerObject = scene().Find(ids::PlayerObject);
    player = playerObject;
    if (GameObject* directorObject = scene().Find(ids::DirectorObject)) {
        director = directorObject->GetComponent<RunDirector>();
    }
    // The speed is read once here, so the build distance of this spawn point stays the same even
    // if the player speeds up before reaching it.
    if (playerObject) {
        if (auto* run = playerObject->GetComponent<RunPlayer>())
            sampledSpeed = run->ReadCounters().speed;
    }
    InvokeRepeating(ids::Tick, 0.0f, kTickInterval);
}

void RoadChainBuilder::Tick() {
    GameObject* playerObject = player.get();
    // After a build, or while the player or director is missing, the tick does nothing and the
    // repeating call simply tries again.
    if (built || !playerObject || !director) return;
    const float distanceSquared =
        (transform().position() - playerObject->transform().position()).sqrMagnitude();
    // Both sides are squared distances, which saves the square root. At exactly the limit nothing
    // is built yet.
    if (!(distanceSquared < BuildDistanceSquared(sampledSpeed))) return;
    // Set before building, so a further tick cannot build a second piece from this spawn point.
    built = true;
    BuildNextPiece();
}

// --- placement ----------------------------------------------------------------------------------

Transform* RoadChainBuilder::Place(Transform* prefab) {
    if (!prefab) return nullptr;
    GameObject& copy =
        scene().Instantiate(prefab->gameObject(), transform().position(), transform().rotation());
    // Every copy made here is remembered, spawn points and gates included, and Mirror acts on the
    // latest one. An empty prefab returns earlier and leaves the former value in place.
    lastPlaced = &copy.transform();
    return &copy.transform();
}

Transform* RoadChainBuilder::PlaceSpawnPoint() {
    Transform* point = Place(spawnPointPrefab.get());
    if (!point) return nullptr;
    // The prefab cannot name itself: the new spawn point builds from the prefab this one used.
    if (auto* next = point->gameObject().GetComponent<RoadChainBuilder>()) {
        next->spawnPointPrefab = spawnPointPrefab;
    }
    return point;
}

void RoadChainBuilder::PlaceSpawnPointAhead(float ahead, bool named) {
    Transform* point = PlaceSpawnPoint();
    if (!point) return;
    // The move follows the point's own x axis, which is the direction of the road, so it also
    // holds after turns.
    point->Translate(Vector3(ahead, 0.0f, 0.0f));
    if (named) point->gameObject().name = std::string(ids::RoadSpawnPointName);
}

void RoadChainBuilder::TurnYaw(Transform& t, float degrees) {
    Vector3 euler = t.eulerAngles();
    euler.y += degrees;
    t.setEulerAngles(euler);
}

void RoadChainBuilder::PlaceTurnSpawnPoint(bool right) {
    Transform* point = PlaceSpawnPoint();
    if (!point) return;
    // Positive local z is the road's left: a right turn leaves on the -z side and yaws by +90.
    point->Translate(Vector3(0.0f, 0.0f, right ? -kPieceLength : kPieceLength));
    // The yaw comes after the move: turned first, the point's z axis would lie along the old road
    // and the offset would no longer lead to the side.
    TurnYaw(*point, right ? 90.0f : -90.0f);
}

// --- the piece choice ----------------------------------------------------------------------------

void RoadChainBuilder::BuildNextPiece() {
    // Callable by name: every choice below reads the director.
    if (!director) {
        log().Error("{}: BuildNextPiece needs the RunDirector of {}; nothing built",
                    gameObject().path(), ids::DirectorObject);
        return;
    }
    RunDirector& d = *director;
    // Cases that place everything themselves and must not be mirrored clear this.
    bool standardEnd = true;  // steps: standard spawn point, piece, mirroring
    // The road event this build carries out, traced with the piece it places; plain pieces are
    // not traced. Pieces that a case places itself are named here, the others are piecePrefab.
    const char* event = nullptr;
    Transform* eventPiece = nullptr;
    // The order of the tests is the priority. If a stretch A start and a turn run are both due,
    // the stretch opens now and the turn run's counter stays untouched for a later piece.
    if (d.stretchAStartDue) {
        event = "stretch-a-open";
        eventPiece = stretchAGate.get();
        OpenStretchA();
        standardEnd = false;
    } else if (d.introRun && d.eventQueued && d.queuedEvent >= 5) {
        event = "intro-turn";
        ScriptedIntroTurn();
        standardEnd = false;
    } else if (d.stretchAActive) {
        // The name is chosen before the call because StretchAPiece can count the straights from 0
        // to -1; tested afterwards, that straight would be traced as the close.
        event = d.stretchAStraights < 0 ? "stretch-a-close" : "stretch-a";
        StretchAPiece();
    } else if (d.stretchBStartDue) {
        event = "stretch-b-open";
        eventPiece = stretchBGate.get();
        OpenStretchB();
    } else if (d.stretchBActive) {
        if (d.stretchBStraights < 0) {
            event = "stretch-b-close";
            eventPiece = stretchBGate.get();
        } else {
            event = "stretch-b";
        }
        StretchBPiece();
    } else if (d.turnRunTurns > 0 && !d.zoneActive) {
        event = "turn-run";
        TurnRunPiece();
    } else if (d.longPiecesDue > 0) {
        event = "long-piece";
        LongPiece();
    } else if (d.coursePiecesLeft > 0) {
        event = "course";
        // CoursePiece places the straight itself and does not set piecePrefab, so the trace needs
        // the piece named here.
        eventPiece = straightPiece.get();
        CoursePiece();
    } else if (d.straightCount >= 9 && !d.zoneActive) {
        ForcedTurn();
    } else {
        PlainChoice();
    }
    if (event) TraceRoadEvent(event, eventPiece ? eventPiece : piecePrefab.get());
    if (standardEnd) {
        // The spawn point goes first and the piece second, so that lastPlaced is the piece when
        // Mirror runs. In the opposite order the spawn point would be mirrored instead.
        if (placeSpawnPoint) PlaceSpawnPointAhead(kPieceLength, true);
        if (Transform* piece = piecePrefab.get()) Place(piece);
        Mirror();
    }
    scene().Destroy(&gameObject());
}

void RoadChainBuilder::TraceRoadEvent(const char* event, const Transform* piece) {
    if (!trace().enabled()) return;
    trace().Event("road-event",
                  {{"case", event}, {"prefab", piece ? piece->gameObject().name : std::string()}});
}

void RoadChainBuilder::PlainChoice() {
    const RunDirector& d = *director;
    // The upper bound is exclusive: 4 and 5 mean a straight, 6 a right turn, 7 a left turn and 8 a
    // junction. A refused turn falls through to the straight at the end.
    pieceChoice = random().Range(4, 9);
    // After a plain turn the count is 0, so counts 0 to 5 give six straights; at 6 to 8 a turn may
    // be drawn, and from 9 BuildNextPiece calls ForcedTurn.
    const bool turnsAllowed = d.straightCount >= 6 && !d.zoneActive;
    switch (pieceChoice) {
        case 6:
            // A right turn clears the left count and the other way round, so these counts limit
            // turns to the same side: after two rights, a third is refused until a left turn
            // clears the count.
            if (turnsAllowed && d.rightTurnCount <= 1) return RightTurn(rightTurnPiece.get());
            break;
        case 7:
            if (turnsAllowed && d.leftTurnCount <= 1) return LeftTurn(leftTurnPiece.get());
            break;
        case 8:
            if (turnsAllowed && d.rightTurnCount <= 1 && d.leftTurnCount <= 1) {
                return Junction(junctionPiece.get());
            }
            break;
        default:
            break;
    }
    PlainStraight();
}

void RoadChainBuilder::ForcedTurn() {
    const RunDirector& d = *director;
    // Left is preferred. With counts left 2 and right 0 the right turn is taken, which clears the
    // left count; with both at 2 the road goes on straight.
    if (d.leftTurnCount < 2) return LeftTurn(leftTurnPiece.get());
    if (d.rightTurnCount < 2) return RightTurn(rightTurnPiece.get());
    PlainStraight();
}

void RoadChainBuilder::PlainStraight() {
    director->straightCount += 1;
    // Nothing is placed yet: the common end of BuildNextPiece places the spawn point and this
    // piece, then mirrors it.
    piecePrefab = straightPiece;
    mirrorFourWay = true;
    placeSpawnPoint = true;
}

void RoadChainBuilder::RightTurn(Transform* piece) {
    RunDirector& d = *director;
    piecePrefab = piece;
    d.rightTurnCount += 1;
    d.straightCount = 0;
    d.leftTurnCount = 0;
    d.tilesSinceSpecial -= 2;
    d.ForceSpecialContent();
    // A turn must not be mirrored: flipped sideways, it would open on the side away from its spawn
    // point.
    mirrorFourWay = false;
    // The next spawn point is placed to the side below; the standard one would continue the road
    // straight ahead as well.
    placeSpawnPoint = false;
    PlaceTurnSpawnPoint(true);
}

void RoadChainBuilder::LeftTurn(Transform* piece) {
    RunDirector& d = *director;
    piecePrefab = piece;
    // The mirror image of RightTurn: the left count grows and the right count starts anew, so the
    // two methods have to be changed together.
    d.leftTurnCount += 1;
    d.straightCount = 0;
    d.rightTurnCount = 0;
    d.tilesSinceSpecial -= 2;
    d.ForceSpecialContent();
    mirrorFourWay = false;
    placeSpawnPoint = false;
    PlaceTurnSpawnPoint(false);
}

void RoadChainBuilder::Junction(Transform* piece) {
    RunDirector& d = *director;
    piecePrefab = piece;
    d.ForceSpecialContent();
    d.junctionWindowRequest = true;
    d.leftTurnCount += 1;
    d.rightTurnCount += 1;
    // Starting at -2 lengthens the pause: counts -2 to 5 give eight plain straights before a turn
    // can be drawn, against six after a single turn.
    d.straightCount = -2;
    d.tilesSinceSpecial -= 3;
    // While this is set, turn runs, forced turns, and the turns and junctions of the plain choice
    // are held back.
    d.zoneActive = true;
    // Both arms get a spawn point, so two builders carry on from here, sharing one director and
    // its counts.
    PlaceTurnSpawnPoint(false);
    PlaceTurnSpawnPoint(true);
}

void RoadChainBuilder::Mirror() {
    Transform* placed = lastPlaced.get();
    if (!placed) return;
    // The three flags are tested independently and each writes an absolute scale, so with several
    // set the last one that writes wins.
    if (mirrorFourWay) {
        mirrorChoice = random().Range(0, 5);
        switch (mirrorChoice) {
            case 1:
                placed->setLocalScale({1.0f, 1.0f, 1.0f});
                break;
            case 2:
                placed->setLocalScale({1.0f, 1.0f, -1.0f});
                break;
            case 3:
                placed->setLocalScale({-1.0f, 1.0f, 1.0f});
                break;
            case 4:
                placed->setLocalScale({-1.0f, 1.0f, -1.0f});
                break;
            default:
                break;  // 0 keeps the prefab's scale
        }
    }
    if (mirrorTwoWay) {
        // Draw 0 leaves the scale as it is; 1 and 2 differ only in the sign of z, so the piece is
        // never flipped along the road here.
        mirrorChoice = random().Range(0, 3);
        if (mirrorChoice == 1) placed->setLocalScale({1.0f, 1.0f, 1.0f});
        if (mirrorChoice == 2) placed->setLocalScale({1.0f, 1.0f, -1.0f});
    }
    if (mirrorAlternate) {
        RunDirector& d = *director;
        // The toggle is kept in the director because this builder places one piece and is gone;
        // that way the side alternates from one such piece to the next.
        d.mirrorToggle = !d.mirrorToggle;
        placed->setLocalScale({1.0f, 1.0f, d.mirrorToggle ? -1.0f : 1.0f});
    }
}

// --- road events: stretches, scripted intro turns, turn runs, long pieces, the course ----------

void RoadChainBuilder::OpenStretchA() {
    RunDirector& d = *director;
    // Clearing the start flag and setting the active one sends the next builder to StretchAPiece
    // instead of opening the stretch again.
    d.stretchAStartDue = false;
    d.stretchAActive = true;
    if (Transform* gate = Place(stretchAGate.get())) {
        // Turned round, then 40 back along its own turned axis: 40 ahead along the road.
        TurnYaw(*gate, 180.0f);
        gate->Translate(Vector3(-40.0f, 0.0f, 0.0f));
    }
    if (Transform* point = PlaceSpawnPoint()) {
        point->gameObject().name = std::string(ids::GateSpawnPointName);
        point->Translate(Vector3(60.0f, 0.0f, 0.0f));
    }
    placeSpawnPoint = false;
}

void RoadChainBuilder::ScriptedIntroTurn() {
    RunDirector& d = *director;
    // Cleared first, so a queued turn is carried out once.
    d.eventQueued = false;
    if (d.queuedEvent == 5) {
        piecePrefab = leftTurnPiece;
        // The turn is placed here because the caller skips the common end for this case. Unlike
        // LeftTurn and RightTurn, the turn and straight counts are left alone.
        Place(leftTurnPiece.get());
        PlaceTurnSpawnPoint(false);
    } else if (d.queuedEvent == 6) {
        piecePrefab = rightTurnPiece;
        Place(rightTurnPiece.get());
        PlaceTurnSpawnPoint(true);
    }
    mirrorFourWay = false;
    placeSpawnPoint = false;
}

void RoadChainBuilder::StretchAPiece() {
    RunDirector& d = *director;
    // The stretch closes below zero, not at zero: with 2 left, counted straights take it to 1, 0
    // and -1, and the next build closes it, so three are counted.
    if (d.stretchAStraights < 0) {
        d.stretchAActive = false;
        // The closing gate goes through the common end and keeps the spawn point's direction,
        // whereas the opening gate is turned by 180 degrees.
        piecePrefab = stretchAGate;
        placeSpawnPoint = false;
        PlaceSpawnPointAhead(60.0f, false);
        return;
    }
    pieceChoice = random().Range(4, 9);
    // The same pause between turns as on the plain road, but inside the stretch an active zone
    // holds back only the junction.
    const bool straightsEnough = d.straightCount >= 6;
    if (pieceChoice == 6 && straightsEnough && d.rightTurnCount <= 1) {
        return RightTurn(stretchARightTurn.get());
    }
    if (pieceChoice == 7 && straightsEnough && d.leftTurnCount <= 1) {
        return LeftTurn(stretchALeftTurn.get());
    }
    if (pieceChoice == 8 && straightsEnough && !d.zoneActive && d.rightTurnCount <= 1 &&
        d.leftTurnCount <= 1) {
        return Junction(stretchAJunction.get());
    }
    // A straight drawn as such counts down the stretch; one given for a refused turn does not.
    if (pieceChoice <= 5) d.stretchAStraights -= 1;
    d.straightCount += 1;
    piecePrefab = stretchAStraight;
    mirrorFourWay = true;
    placeSpawnPoint = true;
}

void RoadChainBuilder::OpenStretchB() {
    RunDirector& d = *director;
    d.stretchBStartDue = false;
    d.stretchBActive = true;
    Place(straightPiece.get());
    if (Transform* gate = Place(stretchBGate.get())) gate->Translate(Vector3(20.0f, 0.0f, 0.0f));
    d.tilesSinceSpecial -= 3;
    PlaceSpawnPointAhead(40.0f, false);
    // The straight and the gate already stand, so the prefab is emptied to keep the common end
    // from placing another piece.
    piecePrefab.reset();
    placeSpawnPoint = false;
}

void RoadChainBuilder::StretchBPiece() {
    RunDirector& d = *director;
    if (d.stretchBStraights < 0) {
        d.stretchBActive = false;
        Place(stretchBStraight.get());
        if (Transform* gate = Place(stretchBGate.get())) {
            // Moved before it is turned, so +20 leads ahead along the road. OpenStretchA turns its
            // gate first and therefore needs a negative offset.
            gate->Translate(Vector3(20.0f, 0.0f, 0.0f));
            TurnYaw(*gate, 180.0f);
        }
        PlaceSpawnPointAhead(40.0f, false);
        piecePrefab.reset();
        placeSpawnPoint = false;
        return;
    }
    pieceChoice = random().Range(4, 9);
    const bool straightsEnough = d.straightCount >= 6;
    if (pieceChoice <= 5) {
        // The draw is 1..7, and 1 and 2 choose the alternative straight: two of seven draws.
        if (random().Range(1, 8) < 3) {
            piecePrefab = stretchBAltStraight;
            mirrorAlternate = true;
            placeSpawnPoint = false;
            // This piece brings its own spawn point at 40, so the standard one is switched off.
            PlaceSpawnPointAhead(40.0f, false);
        } else {
            piecePrefab = stretchBStraight;
            placeSpawnPoint = true;
        }
        d.straightCount += 1;
        // Both kinds of straight count down the stretch. The straight that replaces a refused turn
        // at the end of this method does not.
        d.stretchBStraights -= 1;
        return;
    }
    if (pieceChoice == 6 && straightsEnough && d.rightTurnCount <= 1) {
        return RightTurn(stretchBRightTurn.get());
    }
    if (pieceChoice == 7 && straightsEnough && d.leftTurnCount <= 1) {
        return LeftTurn(stretchBLeftTurn.get());
    }
    if (pieceChoice == 8 && straightsEnough && !d.zoneActive && d.rightTurnCount <= 1 &&
        d.leftTurnCount <= 1) {
        return Junction(stretchBJunction.get());
    }
    d.straightCount += 1;
    piecePrefab = stretchBStraight;
    placeSpawnPoint = true;
}

void RoadChainBuilder::TurnRunPiece() {
    RunDirector& d = *director;
    if (!d.turnRunStarted) {
        // The run starts away from the side with more recent turns.
        d.turnRunStarted = true;
        // With counts left 2 and right 1 the run starts to the right and the counts become 0 and
        // 2. Equal counts start to the left.
        if (d.leftTurnCount > d.rightTurnCount) {
            d.turnRunRightNext = true;
            d.rightTurnCount += 1;
            d.leftTurnCount = 0;
        } else {
            d.turnRunRightNext = false;
            d.leftTurnCount += 1;
            d.rightTurnCount = 0;
        }
    }
    const bool right = d.turnRunRightNext;
    d.turnRunTurns -= 1;
    // Each build takes one turn and flips the side for the next builder, so a run of 3 that starts
    // left goes left, right, left.
    d.turnRunRightNext = !right;
    piecePrefab = right ? rightTurnPiece : leftTurnPiece;
    d.straightCount = 0;
    d.tilesSinceSpecial -= 1;
    mirrorFourWay = false;
    placeSpawnPoint = false;
    PlaceTurnSpawnPoint(right);
}

void RoadChainBuilder::LongPiece() {
    RunDirector& d = *director;
    pieceChoice = random().Range(1, 5);
    // Counted down before the choice, so the fourth kind, which returns early, uses up a due piece
    // too.
    d.longPiecesDue -= 1;
    if (pieceChoice == 4) {
        // This kind uses the standard spawn point distance and leaves the straight count and
        // tilesSinceSpecial unchanged, unlike the other three.
        piecePrefab = longPieceD;
        mirrorTwoWay = true;
        placeSpawnPoint = true;
        return;
    }
    // The spawn point distance must match the piece chosen on the next line: 40 for A, 60 for B
    // and 80 for C.
    const float ahead = pieceChoice == 1 ? 40.0f : pieceChoice == 2 ? 60.0f : 80.0f;
    piecePrefab = pieceChoice == 1 ? longPieceA : pieceChoice == 2 ? longPieceB : longPieceC;
    PlaceSpawnPointAhead(ahead, false);
    d.tilesSinceSpecial = 0;
    d.straightCount = 0;
    mirrorAlternate = true;
    placeSpawnPoint = false;
}

void RoadChainBuilder::CoursePiece() {
    RunDirector& d = *director;
    // Read before the countdown below, so the cases number the pieces still to come, this one
    // included: 14 precedes 13, and 1 is the last of the course.
    const int k = d.coursePiecesLeft;
    d.straightCount += 1;
    Transform* piece = Place(straightPiece.get());
    // The mirror flag then applies to the standard spawn point placed last, whose scale nothing
    // reads: course straights keep the prefab's scale.
    placeSpawnPoint = true;
    mirrorFourWay = true;
    // The course prescribes each straight's content; its tile spawner reads the flags in its
    // start message, after this build.
    auto* tile = piece ? piece->gameObject().GetComponent<RoadTileSpawnerB>() : nullptr;
    if (tile) {
        // Set for every course straight, also for those whose number selects no content.
        tile->contentPending = true;
        switch (k) {
            case 14:
            case 8:
            case 6:
                tile->plainTile = true;
                break;
            case 13:
            case 3:
                tile->pendingSpecial2 = true;
                break;
            case 11:
            case 5:
            case 1:
                tile->pendingSpecial1 = true;
                break;
            case 9:
            case 7:
                tile->pendingNarrow = true;
                break;
            default:
                break;  // 12, 10, 4, 2: no content
        }
    } else if (piece) {
        log().Warning("{}: the course straight {} has no RoadTileSpawnerB; its content is not set",
                      gameObject().path(), piece->gameObject().name);
    }
    // Counts down even when no straight or tile spawner was found, so the course still comes to
    // its end.
    d.coursePiecesLeft -= 1;
}

SB_REGISTER_COMPONENT(RoadChainBuilder) {
    using B = RoadChainBuilder;
    t.Field("player", &B::player);
    t.Field("piecePrefab", &B::piecePrefab);
    t.Field("lastPlaced", &B::lastPlaced);
    t.Field("director", &B::director);
    t.Field("spawnPointPrefab", &B::spawnPointPrefab);
    t.Field("straightPiece", &B::straightPiece);
    t.Field("rightTurnPiece", &B::rightTurnPiece);
    t.Field("leftTurnPiece", &B::leftTurnPiece);
    t.Field("junctionPiece", &B::junctionPiece);
    t.Field("stretchAStraight", &B::stretchAStraight);
    t.Field("stretchARightTurn", &B::stretchARightTurn);
    t.Field("stretchALeftTurn", &B::stretchALeftTurn);
    t.Field("stretchAJunction", &B::stretchAJunction);
    t.Field("stretchAGate", &B::stretchAGate);
    t.Field("stretchBStraight", &B::stretchBStraight);
    t.Field("stretchBLeftTurn", &B::stretchBLeftTurn);
    t.Field("stretchBRightTurn", &B::stretchBRightTurn);
    t.Field("stretchBJunction", &B::stretchBJunction);
    t.Field("stretchBAltStraight", &B::stretchBAltStraight);
    t.Field("stretchBGate", &B::stretchBGate);
    t.Field("longPieceA", &B::longPieceA);
    t.Field("longPieceB", &B::longPieceB);
    t.Field("longPieceC", &B::longPieceC);
    t.Field("longPieceD", &B::longPieceD);
    t.Field("placeSpawnPoint", &B::placeSpawnPoint);
    t.Field("built", &B::built);
    t.Field("pieceChoice", &B::pieceChoice);
    t.Field("mirrorChoice", &B::mirrorChoice);
    t.Field("mirrorFourWay", &B::mirrorFourWay);
    t.Field("mirrorTwoWay", &B::mirrorTwoWay);
    t.Field("mirrorAlternate", &B::mirrorAlternate);
    t.Field("sampledSpeed", &B::sampledSpeed);
    t.Start(&B::InitRoadChainBuilder);
    // InvokeRepeating in the start method names the tick by this same identifier, so the two must
    // stay equal.
    t.Method(std::string(ids::Tick), &B::Tick);
    t.Method("BuildNextPiece", &B::BuildNextPiece);
}

}  // namespace sb
