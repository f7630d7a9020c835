#include "progression/AnchorAttachment.h"

#include <array>

#include "platform/content/Content.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "shared/Identifiers.h"

namespace sb {

std::optional<AnchorAttachment::Pose> AnchorAttachment::PoseFor(int vehicleIndex) {
    static const std::array<Pose, 12> kRows{{
        {{-0.17f, -0.08f, 0}, {11, 271, 180}, std::nullopt},
        {{-0.13f, -0.04f, 0}, {30, 271, 181}, Vector3(0.52f, 0.52f, 0.52f)},
        {{-0.25f, -0.06f, 0}, {353, 271, 179}, Vector3(0.37f, 0.5f, 0.42f)},
        {{-0.26f, -0.02f, 0}, {4, 270, 179}, Vector3(0.51f, 0.57f, 0.48f)},
        {{-0.38f, -0.16f, 0}, {332, 270, 179}, Vector3(0.6f, 0.67f, 0.56f)},
        {{-0.38f, -0.01f, 0}, {4.6f, 271, 179}, Vector3(1, 0.96f, 0.96f)},
        {{-0.21f, 0, 0}, {0.8f, 270, 179}, Vector3(0.59f, 0.66f, 0.68f)},
        {{-0.25f, 0, 0}, {354, 271, 177}, Vector3(0.63f, 0.63f, 0.63f)},
        {{-0.24f, -0.17f, 0}, {2, 270, 179}, Vector3(0.82f, 0.86f, 0.86f)},
        {{-0.4f, -0.1f, 0}, {11, 271, 180}, std::nullopt},
        {{-0.14f, -0.03f, 0}, {5, 271, 180}, Vector3(0.68f, 0.73f, 0.73f)},
        {{-0.17f, -0.03f, 0}, {11, 271, 180}, Vector3(0.78f, 0.82f, 0.75f)},
    }};
    if (vehicleIndex == kNoAttachmentVehicle) return std::nullopt;
    if (vehicleIndex >= 0 && vehicleIndex < static_cast<int>(kRows.size())) {
        return kRows[static_cast<size_t>(vehicleIndex)];
    }
    return kRows[9];
}

Transform* AnchorAttachment::Attach(Component& host, Transform& anchor, const Pose& pose) {
    // The content logs a missing prefab.
    GameObject* prefab = host.content().Prefab(ids::AnchorAttachmentPrefab);
    if (!prefab) return nullptr;
    Transform& t =
        host.scene()
            .Instantiate(*prefab, host.transform().position(), host.transform().rotation())
            .transform();
    t.SetParent(&anchor);
    t.setLocalPosition(pose.position);
    t.setLocalEulerAngles(pose.euler);
    if (pose.scale) t.setLocalScale(*pose.scale);
    return &t;
}

}  // namespace sb
