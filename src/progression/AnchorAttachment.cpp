/*
 * Picks the attachment's pose for a vehicle from the shared decoration table and hangs a posed
 * prefab copy under the anchor.
 */
#include "progression/AnchorAttachment.h"

#include "platform/content/Content.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "shared/Identifiers.h"

namespace sb {

std::optional<AnchorAttachment::Pose> AnchorAttachment::PoseFor(int vehicleIndex) {
    static_assert(kNoAttachmentVehicle == DecorationPoseTables::kNoPoseVehicleB);
    std::optional<Pose> pose = DecorationPoseTables::SharedRow(vehicleIndex);
    // Dropping the table's scale makes row 0 keep the prefab's own.
    if (pose && vehicleIndex == 0) pose->scale.reset();
    return pose;
}

Transform* AnchorAttachment::Attach(Component& host, Transform& anchor, const Pose& pose) {
    // The content logs a missing prefab.
    GameObject* prefab = host.content().Prefab(ids::AnchorAttachmentPrefab);
    if (!prefab) return nullptr;
    Transform& t =
        host.scene()
            .Instantiate(*prefab, host.transform().position(), host.transform().rotation())
            .transform();
    // Parenting comes before the pose, whose values are relative to the anchor.
    t.SetParent(&anchor);
    DecorationPoseTables::Apply(t, pose);
    return &t;
}

}  // namespace sb
