#pragma once
// What the three road tile spawners share (RoadTileSpawnerA, B and C sit on road pieces and fill
// their tile once, in their start message): the director lookup, the special-tile test, the
// placing of a prefab at the spawner's own pose, the renaming by content group, the texture
// swap, the power-up carrier with its upgrade gate, the hit object, the four-way and two-way
// mirrors, the trail starter, the shifts that put objects around the tile and the routine that
// removes the spawner's own object.
//
// Axes: a road piece's local x is the road's direction and its local z the road's left. The
// shifts move placed objects along their own "forward" (0, 0, 1), which is across the road, and
// their own "right" (1, 0, 0), which is along it: shifted objects stand beside the road.
// Placed objects are not parented; each removes itself (its own TimedDespawn, or the sweeper
// behind the player). Clock: game time.
//
// Scene data a spawner cannot do without (DirectorObject with its RunDirector, the carrier
// container's PowerUpCarrierChild with its PowerUpCarrier, a hit object's HitDebrisObject) is
// tested anyway: a fault is one log line per run and the step is skipped.
#include <memory>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace sb {

class RunDirector;
class Texture;

class RoadTileSpawner : public Behaviour {
public:
    // Fields in declaration order (each class adds its own after these).
    Handle<RunDirector> director;      // DirectorObject's, found at start
    Handle<Transform> carrier;         // the carrier container this spawner placed
    Handle<Transform> carrierPrefab;   // scene data: child PowerUpCarrierChild with its carrier
    Handle<Transform> specialPrefab1;  // scene data: special variant 1
    Handle<Transform> specialPrefab2;  // scene data: special variant 2
    Handle<Transform> narrowPrefab1;   // scene data: narrow-group variant 1
    Handle<Transform> narrowPrefab2;   // scene data: narrow-group variant 2
    Handle<Transform> scatterPrefab;   // scene data: placed around the tile by the routine
    Handle<Transform> trailPrefab;     // scene data: the pickup-trail starter
    int jitter = 0;                    // random addend of the special-tile test, -2..1
    int variant = 0;                   // drawn within the chosen group
    int mirrorChoice = 0;              // the latest mirror draw
    int chanceSum = 0;                 // the group weights summed for the group draw
    bool mirrorFour = false;           // the four-way mirror applies to the placed object

    // A tile is special when the counter since the last special tile, the density and the jitter
    // sum to more than 5.
    static constexpr int kPlainAtMost = 5;
    static bool IsSpecialTile(int tilesSinceSpecial, int density, int jitter) {
        return tilesSinceSpecial + density + jitter > kPlainAtMost;
    }
    // Sets (never multiplies) the local scale by a four-way choice: 0 keeps it, 1 (1, 1, 1),
    // 2 (1, 1, -1), 3 (-1, 1, 1), 4 (-1, 1, -1).
    static void FourWayMirror(Transform& t, int choice);
    // Two-way: 0 keeps it, 1 (1, 1, 1), 2 (1, 1, -1).
    static void TwoWayMirror(Transform& t, int choice);

    // Starts the routine that removes this spawner's own object after RemoveSelfDelay().
    void StartRemoveSelf();

protected:
    // The group a tile of A or C drew (they know no wide group).
    enum class TwoGroupDraw { Plain, Special, Narrow, Empty };

    // Seconds from StartRemoveSelf to the removal.
    virtual float RemoveSelfDelay() const = 0;

    // The opening of every start message: the jitter draw, then FindDirector.
    bool StartTile();
    // Finds DirectorObject's RunDirector into `director`; false (and one log line) without it.
    bool FindDirector();
    // Instantiates a prefab at the spawner's world pose, unparented; null for a null prefab.
    Transform* Place(Transform* prefab);
    // This object's name gets the tag and the decimal variant appended.
    void Rename(std::string_view tag);
    // Puts `texture` into TexturePropertyB of the part's own material; a missing part or
    // renderer is logged once.
    void SwapTexture(Transform* part, const std::shared_ptr<Texture>& texture);
    // The carrier rule: with the director's permission, on a tile at most one past a special one
    // and after at least two straights, a carrier raised by `lift`.
    void CarrierRule(float lift);
    // Spends the permission, places the container, types its carrier 1..4, raises it by `lift`
    // and removes it at once when its type's upgrade level is 0.
    void PlaceCarrier(float lift);
    // The director's hit object is due and this plain tile may take it.
    bool HitObjectRoom() const;
    // Places the prefab and gives its HitDebrisObject the level.
    Transform* PlaceHitObject(Transform* prefab, int level);
    // No trail is laid now and more than 10 pickups wait.
    bool TrailRoom() const;
    // The trail starter at world height `height` (x and z kept); null without a prefab.
    Transform* PlaceTrail(float height);
    // PlaceTrail when TrailRoom (the ending of A's and C's start); else null.
    Transform* PlaceTrailIfRoom(float height);
    // The special-tile test and group draw of A and C: the counters, then r1 against the special
    // weight (or forced content), then r2 against the narrow weight.
    TwoGroupDraw DrawTwoGroups();
    // A's and C's special group once `variant` is drawn: the name takes the special tag, a forced
    // special is spent and `prefab` (the variant's) is placed. Only a placed variant gets the
    // carrier rule with `lift` and, as variant 1, the removal of this spawner (never a hole).
    Transform* PlaceSpecialVariant(Transform* prefab, float lift);
    // A's and C's narrow group: variant 1 or 2 is drawn, the name takes the content tag and the
    // variant's prefab is placed (null when it is not set).
    Transform* PlaceNarrowVariant();
    // A mirror draw into `mirrorChoice` from `lowest` (A and B draw from 0, which keeps the scale;
    // C from 1), applied to `t`: four-way up to 4, two-way up to 2.
    void DrawFourWayMirror(Transform& t, int lowest);
    void DrawTwoWayMirror(Transform& t, int lowest);
    // Backward (draw 0..5 of 0..9) or forward by `along` on the object's own z, then `side` on its
    // own x. The float form draws the distances from the ranges given.
    void ShiftBy(Transform& t, bool backward, float along, float side);
    void ScatterShift(Transform& t, float nearest, float farthest, float sideReach);
    // One scatter object placed and moved by ScatterShift.
    Transform* PlaceScattered(float nearest, float farthest, float sideReach);
    // A's and C's scatter on a high-detail device: two objects 9..15 along and up to 10 across;
    // the second, or null when there is no such device or no scatter prefab.
    Transform* PlaceHighDetailScatter();
    // The player run's distance, 0 without a player.
    float Distance() const;
    // A content fault logged once per run (the director keeps the record; without a director,
    // once per spawner).
    void ReportFault(std::string_view what);

private:
    Routine RemoveSelfRoutine();
    bool faultReported_ = false;
};

}  // namespace sb
