#pragma once
// The seasonal decoration on the run vehicle, on the vehicle's root next to VehicleBody. The
// vehicle's set-up calls PlaceDecoration once per load of the run scene, after the model with its
// DecorationAnchorObject is in place; the decoration then stays under the anchor, unchanged,
// until the scene goes.
//
// Two decorations by slot: 0 is decoration B (toggle DecorationToggleB), 1 decoration A
// (DecorationToggleA). A toggle is on when it reads 1; the menu's SeasonalDecorationPanel writes
// them. Only decoration A is ever placed here, whenever its toggle is on and whatever the date (the
// date windows govern the menu panel only), so after the first menu visit every run carries it
// until the player turns it off inside its window.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

namespace sb {

class Component;
class Transform;

class VehicleDecoration : public Behaviour {
public:
    static constexpr int kSlotB = 0;
    static constexpr int kSlotA = 1;

    std::vector<Handle<Transform>> decorationPrefabs;  // scene data: slot 0 B, slot 1 A
    Handle<Transform> decorationInstance;              // the decoration placed on the vehicle
    bool showDecorationB = false;
    bool showDecorationA = false;

    // Places decoration A when its toggle is on and the scene has an anchor; nothing otherwise.
    void PlaceDecoration();

    // Whether a decoration may go on the run vehicle: only A (index 1).
    static bool IsDecorationAvailable(int index) { return index == kSlotA; }

    // Shared with the menu's panel: finds DecorationAnchorObject, copies the prefab of slot 0 when
    // `showB` is set, else of slot 1, at the prefab's own pose, parents it to the anchor keeping
    // its world pose, then applies table B if `showB` and table A if `showA`. Returns the copy;
    // null (nothing placed) without a flag, without an anchor, or with an empty slot (logged).
    static Transform* Place(Component& host, const std::vector<Handle<Transform>>& prefabs,
                            bool showB, bool showA);
};

}  // namespace sb
