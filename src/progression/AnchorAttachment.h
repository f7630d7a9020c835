#pragma once
// The anchor attachment of the vehicle models: a copy of the resource AnchorAttachmentPrefab
// hung under the model's DecorationAnchorObject, posed per vehicle index (position and Euler
// angles in the anchor's local space; a scale, or the prefab's own). The rows are those of the
// vehicle decoration's table B for 0..11 (DecorationPoseTables::SharedRow). The run vehicle and
// the menu's showroom vehicle share them; each owner decides what differs for it (the run
// vehicle gives row 0 a scale of its own).
#include <optional>

#include "shared/DecorationPoseTables.h"

namespace sb {

class Component;
class Transform;

class AnchorAttachment {
public:
    // Vehicle 12 carries no attachment.
    static constexpr int kNoAttachmentVehicle = 12;

    // A scale of none keeps the prefab's own.
    using Pose = DecorationPoseTables::Row;

    // The pose for a vehicle index; none for vehicle 12. Indexes without a row of their own
    // (13 and above, negative ones) share the rows of 9 (the default); row 0 keeps the scale.
    static std::optional<Pose> PoseFor(int vehicleIndex);

    // Copies AnchorAttachmentPrefab at `host`'s world pose, parents it to `anchor` and applies
    // `pose`. Returns the copy, or null (logged) when the content lacks the prefab.
    static Transform* Attach(Component& host, Transform& anchor, const Pose& pose);
};

}  // namespace sb
