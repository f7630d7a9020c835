/*
 * Turns one stored preference value into the look of a shop item and animates the item by its
 * place against the carousel centre. InitShopItem finds the centre and reads the value;
 * RefreshItemState reads it again and sets the textures, level bar and stock text, so it has to be
 * called after the value changes, because the per-frame update does not look at preferences.
 * ShopItemUpdate works from positions alone and writes scale, offset and light.
 */
#include "progression/ShopItem.h"

#include <array>
#include <cmath>
#include <string>

#include "platform/content/AssetTraits.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "progression/ShopLook.h"
#include "shared/Identifiers.h"
#include "shared/PrefAccess.h"
#include "shared/PrefKeys.h"

namespace sb {

// The result points into keys::UpgradeLevels, so the caller neither owns nor frees it.
const PrefKey* ShopItem::UpgradeKey(std::string_view name) {
    for (const PrefKey& key : keys::UpgradeLevels) {
        if (key.name == name) return &key;
    }
    return nullptr;
}

// With the centre at (3, 0, 0) and the item at (4, 0, 0) this gives 9 - 16 + 2.384474 = -4.615526.
// ShopScreen uses the sign as the direction of its panel steps and the size as their speed.
float ShopItem::CentreOffset(const Vector3& centre, const Vector3& item) {
    return centre.sqrMagnitude() - item.sqrMagnitude() + kOffsetConstant;
}

// Levels 0 to 4 index the table, so level 2 gives 0.6; level 5 and everything else outside the
// table gives 0.
float ShopItem::LevelBarOffset(int level) {
    static constexpr std::array<float, 5> kOffsets{1.0f, 0.76f, 0.6f, 0.4f, 0.2f};
    return level >= 0 && level < 5 ? kOffsets[static_cast<size_t>(level)] : 0.0f;
}

const std::string& ShopItem::UpgradeDescription(int at) const {
    switch (at) {
        case 1:
            return description1;
        case 2:
            return description2;
        case 3:
            return description3;
        default:
            return at >= 4 ? description4 : description0;
    }
}

// Only a known upgrade key takes the clamping read; an upgrade item with another key falls through
// to the raw stored value.
int ShopItem::ReadLevel() const {
    if (kind == kUpgrade) {
        if (const PrefKey* key = UpgradeKey(prefKey)) return PrefAccess(prefs()).UpgradeLevel(*key);
    }
    return prefs().GetInt(prefKey);
}

void ShopItem::InitShopItem() {
    GameObject* centre = scene().Find(ids::ControlRootObject);
    // Without a centre the reference stays null and ShopItemUpdate returns early: the item keeps
    // its scene position and size, while its stored state is still shown.
    centreRef = centre ? &centre->transform() : nullptr;
    if (!centre) log().Error("{}: no {} in the scene", gameObject().path(), ids::ControlRootObject);
    level = ReadLevel();
    RefreshItemState();
}

void ShopItem::RefreshItemState() {
    switch (kind) {
        case kUpgrade:
            level = ReadLevel();
            if (levelBar) {
                if (Renderer* bar = levelBar->gameObject().GetComponent<Renderer>())
                    bar->material()->SetTextureOffset(ids::TexturePropertyA,
                                                      Vector2(LevelBarOffset(level), 0.0f));
            }
            SetFace(level != 0);
            break;
        case kVehicle:
            level = ReadLevel();
            // A stored value other than 0 and 1 keeps the scene's face.
            if (level == 0 || level == 1) SetFace(level == 1);
            HideChildA();
            break;
        case kConsumable:
            level = ReadLevel();
            HideChildA();
            // A negative stock counts as none, so the text shows the separator instead of a
            // number.
            if (level <= 0) {
                SetFace(false);
                ShopLook::SetText(countText.get(), ids::WordSeparator);
            } else {
                SetFace(true);
                ShopLook::SetText(countText.get(), std::to_string(level));
            }
            break;
        case kCoinPack:
            HideChildA();
            SetFace(true);
            break;
        default:
            break;  // an unknown kind keeps its scene look
    }
}

void ShopItem::ShopItemUpdate() {
    if (!centreRef) return;
    centreOffset = CentreOffset(centreRef->position(), transform().position());
    // At offset 0 the scale is 0.5; at 125 to either side, 125 × 0.008 = 1 and it has shrunk to
    // 0.25. The highlight fades over twice that distance and reaches 0 at 250.
    highlightScale = Mathf::SmoothStep(0.5f, 0.25f, std::fabs(centreOffset * 0.008f));
    highlight = Mathf::SmoothStep(0.25f, 0.0f, std::fabs(centreOffset * 0.004f));
    Vector3 local = transform().localPosition();
    // At the centre highlight is 0.25, so local y becomes -0.25, z becomes -2.5 and the light 1. x
    // keeps its place in the carousel.
    local.y = -highlight;
    local.z = -10.0f * highlight;
    transform().setLocalPosition(local);
    transform().setLocalScale(Vector3(highlightScale, highlightScale, highlightScale));
    const float light = 4.0f * highlight;
    SetLight(&transform(), light);
    if (kind == kConsumable) SetLight(countText.get(), light);
    // Above the limit the glow and the bar keep the last value written to them, while the item
    // itself brightens on to 1.
    if (light <= kGlowLimit) {
        SetLight(glowRenderer.get(), light);
        SetLight(levelBar.get(), light);
    }
}

void ShopItem::SetFace(bool active) {
    if (Renderer* face = GetComponent<Renderer>())
        face->material()->SetTexture(ids::TexturePropertyA,
                                     active ? activeTexture : inactiveTexture);
}

void ShopItem::HideChildA() {
    if (Transform* child = transform().Find(ids::ShopChildA)) ShopLook::Show(child, false, false);
}

void ShopItem::SetLight(Transform* target, float value) {
    ShopLook::SetFloat(target, ids::FloatPropertyA, value);
}

SB_REGISTER_COMPONENT(ShopItem) {
    using S = ShopItem;
    t.Field("centreRef", &S::centreRef);
    t.Field("activeTexture", &S::activeTexture);
    t.Field("inactiveTexture", &S::inactiveTexture);
    t.Field("countText", &S::countText);
    t.Field("glowRenderer", &S::glowRenderer);
    t.Field("levelBar", &S::levelBar);
    t.Field("title", &S::title);
    t.Field("description0", &S::description0);
    t.Field("description1", &S::description1);
    t.Field("description2", &S::description2);
    t.Field("description3", &S::description3);
    t.Field("description4", &S::description4);
    t.Field("productId", &S::productId);
    t.Field("prefKey", &S::prefKey);
    t.Field("storePrice", &S::storePrice);
    t.Field("kind", &S::kind);
    t.Field("centreOffset", &S::centreOffset);
    t.Field("highlightScale", &S::highlightScale);
    t.Field("highlight", &S::highlight);
    t.Field("level", &S::level);
    t.Start(&S::InitShopItem);
    t.Update(&S::ShopItemUpdate);
    t.Method("RefreshItemState", &S::RefreshItemState);
}

}  // namespace sb
