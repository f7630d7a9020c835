#pragma once
// The achievement list of the main menu's screen B (AchievementsScreen): one row per item, built
// once at start (the earned state of that moment: an earned item shows its bannerIcon, the others
// their icon), and scrolled by dragging.
//
// Rows are copies of `rowPrefab` under this object, 0.6 local units apart downwards; they carry
// no collider. A drag must begin on a collider of an object named like this one; the pointer is
// the input map's PressButtonName at the mouse position, the ray comes from Camera::Main (at most
// 30 units). The drag writes targetY, the world y that AchievementListAnchor (the object that
// moves) eases to, kept within 6.84..61.64, and the scrollbar's local y follows. This list moves
// its anchor every frame, so no other mover (the scene controller's list mode) may share it.
//
// The pointer's world point is taken at the depth of the press hit along the camera's view axis,
// so a press converts back to its own hit point; with a perspective camera a depth of 0 would
// give the camera's own position for every pointer. Times are game time.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"
#include "platform/physics/RaycastHit.h"
#include "progression/AchievementItem.h"

namespace sb {

class Camera;

class AchievementList : public Behaviour {
public:
    static constexpr float kRowStep = -0.6f;  // local y per row
    static constexpr float kRayReach = 30.0f;
    static constexpr float kMinY = 6.84f;  // anchor world y, top of the list
    static constexpr float kMaxY = 61.64f;
    static constexpr float kDragZ = 1.92392f;  // anchor local z while dragged
    static constexpr float kEaseRate = 7.0f;
    static constexpr float kScrollTop = 1.241f;  // scrollbar local y at kMinY
    static constexpr float kScrollEnd = -2.58f;
    static constexpr float kScrollPerUnit = 0.0176f;

    // Scene data, in declaration order.
    std::vector<Handle<GameObject>> items;  // each carries an AchievementItem
    Handle<Transform>
        rowPrefab;  // children AchievementTitleChild, ...DescriptionChild, ...IconChild
    Handle<Transform> scrollbar;
    Handle<Transform> anchor;  // AchievementListAnchor, found at start
    Handle<Transform> currentRow;
    Handle<AchievementItem> currentItem;
    int rowCount = 0;
    RaycastHit hit;  // the last hit of the press ray (not stored: it names a collider)
    Vector3 dragOffset;
    bool dragging = false;
    float targetY = 0.0f;

    // Start message.
    void BuildAchievementRows();
    // Per-frame message.
    void AchievementListUpdate();

    // The scrollbar's resting local y for an anchor target.
    static float ScrollbarRestY(float target);

private:
    void BuildRow(const AchievementItem& item);
    // Casts the press ray through the pointer; true when it hits a collider of an object named
    // like this one (`hit` then holds it).
    bool RayHitsList(Camera& camera);
    float pressDepth_ = 0.0f;
};

}  // namespace sb
