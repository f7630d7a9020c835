/*
 * Builds one row per valid item at start, then eases a separate anchor object toward targetY each
 * frame. Building counts rows in rowCount, which sets each row's height, and ends by taking
 * targetY from the anchor. In the update a press stores the drag offset and depth, a held press
 * turns the pointer into a new targetY, and the clamp and easing run afterwards whether or not a
 * drag is on. Without the anchor the rows are still built, but the update does nothing.
 */
#include "runflow/AchievementList.h"

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "runflow/AchievementPanel.h"
#include "shared/Identifiers.h"

namespace sb {

// Maps the target to a share of the bar's travel. At 6.84 the share is 0 and the bar rests at
// 1.241; at 61.64 it is 54.8 * 0.0176 = 0.964, so the bar stops near -2.44, a little above
// kScrollEnd.
float AchievementList::ScrollbarRestY(float target) {
    return Mathf::Lerp(kScrollTop, kScrollEnd, (target - kMinY) * kScrollPerUnit);
}

void AchievementList::BuildAchievementRows() {
    GameObject* anchorObject = scene().Find(ids::AchievementListAnchor);
    anchor = anchorObject ? &anchorObject->transform() : nullptr;
    if (!anchor)
        log().Warning("{}: no {}; the list does not scroll", gameObject().name,
                      ids::AchievementListAnchor);
    if (!rowPrefab) {
        log().Warning("{}: no row template; no rows are built", gameObject().name);
    } else {
        for (const Handle<GameObject>& object : items) {
            AchievementItem* item = object ? object->GetComponent<AchievementItem>() : nullptr;
            if (!item) {
                log().Warning("{}: list entry {} carries no AchievementItem; skipped",
                              gameObject().name, rowCount);
                continue;
            }
            currentItem = item;
            BuildRow(*item);
        }
    }
    if (anchor) targetY = anchor->position().y;
}

void AchievementList::BuildRow(const AchievementItem& item) {
    GameObject& row = scene().Instantiate(rowPrefab->gameObject(), transform().position(),
                                          transform().rotation());
    row.transform().SetParent(&transform());
    Vector3 local = row.transform().localPosition();
    // Only built rows are counted, so a skipped entry leaves no gap: the third row built has
    // rowCount 2 and sits at -1.2.
    local.y = kRowStep * static_cast<float>(rowCount);
    row.transform().setLocalPosition(local);
    // A template kept inactive in the scene gives an inactive copy: rows are shown once built.
    if (!row.activeSelf()) row.SetActive(true);
    currentRow = &row.transform();
    const bool earned = prefs().GetInt(item.prefKey) != 0;
    AchievementPanel::Show(row.transform(), item, earned ? item.bannerIcon : item.icon);
    ++rowCount;
}

bool AchievementList::RayHitsList(Camera& camera) {
    const Vector2 pointer = input().mousePosition();
    const Ray ray = camera.ScreenPointToRay(Vector3(pointer.x, pointer.y, 0.0f));
    RaycastHit found;
    if (!physics().Raycast(ray.origin, ray.direction, kRayReach, found)) return false;
    // Stored before the name test, so a hit on some other object replaces it too; the update reads
    // it only after a true result.
    hit = found;
    return found.collider && found.collider->gameObject().name == gameObject().name;
}

void AchievementList::AchievementListUpdate() {
    if (!anchor) return;
    Input& in = input();
    Camera* camera = Camera::Main(scene());

    if (camera && in.GetButtonDown(ids::PressButtonName) && RayHitsList(*camera)) {
        // Keeps the anchor from jumping to the pointer: pressed at y 12 with the anchor at 10, the
        // offset is 2, and a pointer moved to y 15 gives a target of 13.
        dragOffset = hit.point - anchor->position();
        dragging = true;
        const Transform& view = camera->transform();
        pressDepth_ = Vector3::Dot(hit.point - view.position(), view.forward());
    }
    // Off the list the target holds, but dragging stays set, so the drag goes on if the pointer
    // returns before release.
    if (camera && dragging && in.GetButton(ids::PressButtonName) && RayHitsList(*camera)) {
        const Vector2 pointer = in.mousePosition();
        const Vector3 point =
            camera->ScreenToWorldPoint(Vector3(pointer.x, pointer.y, pressDepth_));
        targetY = (point - dragOffset).y;
        Vector3 local = anchor->localPosition();
        local.z = kDragZ;
        anchor->setLocalPosition(local);
    }
    if (dragging && in.GetButtonUp(ids::PressButtonName)) dragging = false;

    targetY = Mathf::Clamp(targetY, kMinY, kMaxY);
    const float ease = kEaseRate * time().deltaTime();
    // Read after the drag has set local z, so writing the position back keeps that z.
    Vector3 position = anchor->position();
    position.y = Mathf::Lerp(position.y, targetY, ease);
    anchor->setPosition(position);

    if (scrollbar) {
        Vector3 local = scrollbar->localPosition();
        local.y = Mathf::Lerp(local.y, ScrollbarRestY(targetY), ease);
        scrollbar->setLocalPosition(local);
    }
}

SB_REGISTER_COMPONENT(AchievementList) {
    using A = AchievementList;
    t.Field("items", &A::items);
    t.Field("rowPrefab", &A::rowPrefab);
    t.Field("scrollbar", &A::scrollbar);
    t.Field("anchor", &A::anchor);
    t.Field("currentRow", &A::currentRow);
    t.Field("currentItem", &A::currentItem);
    t.Field("rowCount", &A::rowCount);
    t.Field("dragOffset", &A::dragOffset);
    t.Field("dragging", &A::dragging);
    t.Field("targetY", &A::targetY);
    t.Start(&A::BuildAchievementRows);
    t.Update(&A::AchievementListUpdate);
}

}  // namespace sb
