/*
 * Turns two stored toggles into at most one decoration under the scene's anchor object.
 * PlaceDecoration reads the toggles, clears those not available on the vehicle and keeps the
 * result of Place in decorationInstance. Place is static and works only from its arguments, so
 * another component can use it with its own prefab list.
 */
#include "run/VehicleDecoration.h"

#include "platform/core/GameObject.h"
#include "platform/core/HandleCodec.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "shared/DecorationPoseTables.h"
#include "shared/Identifiers.h"
#include "shared/PrefAccess.h"
#include "shared/PrefKeys.h"

namespace sb {

void VehicleDecoration::PlaceDecoration() {
    PrefAccess stored(prefs());
    showDecorationA = stored.GetInt(keys::DecorationToggleA) == 1;
    showDecorationB = stored.GetInt(keys::DecorationToggleB) == 1;
    // Both checks must come before Place, which prefers B: with both toggles at 1, a B flag left
    // set would select slot 0 instead of slot 1.
    if (!IsDecorationAvailable(kSlotB)) showDecorationB = false;
    if (!IsDecorationAvailable(kSlotA)) showDecorationA = false;
    decorationInstance = Place(*this, decorationPrefabs, showDecorationB, showDecorationA);
}

Transform* VehicleDecoration::Place(Component& host, const std::vector<Handle<Transform>>& prefabs,
                                    bool showB, bool showA) {
    GameObject* anchor = host.scene().Find(ids::DecorationAnchorObject);
    if (!anchor || (!showB && !showA)) return nullptr;
    const int slot = showB ? kSlotB : kSlotA;
    // A list too short for the slot counts as an empty slot: with one prefab and slot 1, 1 < 1
    // fails and the warning follows.
    const Transform* prefab = slot < static_cast<int>(prefabs.size())
                                  ? prefabs[static_cast<size_t>(slot)].get()
                                  : nullptr;
    if (!prefab) {
        host.log().Warning("{}: no decoration prefab in slot {}; nothing placed",
                           host.gameObject().name, slot);
        return nullptr;
    }
    Transform& decoration = host.scene().Instantiate(prefab->gameObject()).transform();
    decoration.SetParent(&anchor->transform());
    if (showB) DecorationPoseTables::DecorationPoseTableB(host.prefs(), decoration);
    if (showA) DecorationPoseTables::DecorationPoseTableA(host.prefs(), decoration);
    return &decoration;
}

SB_REGISTER_COMPONENT(VehicleDecoration) {
    using V = VehicleDecoration;
    t.Field("decorationPrefabs", &V::decorationPrefabs);
    t.Field("decorationInstance", &V::decorationInstance);
    t.Field("showDecorationB", &V::showDecorationB);
    t.Field("showDecorationA", &V::showDecorationA);
}

}  // namespace sb
