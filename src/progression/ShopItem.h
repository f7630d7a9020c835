#pragma once
// One item of a shop carousel, on an object named CompareTextA (the scene controller and the
// shop's selector recognise items by that name). It stands for one preference key (`prefKey`)
// of a kind: 0 upgrade (level 0..5), 1 vehicle (0 not owned, 1 owned), 2 consumable (units in
// stock), 3 coin pack (no stored value; the store path writes its texts).
//
// Every frame it sizes, lowers, brings forward and lights itself by `centreOffset`, a measure of
// its place against the carousel centre ControlRootObject: |centre|^2 - |item|^2 + 2.384474
// (squared distances from the world origin), near 0 at the selector and of opposite signs on its
// two sides in the shop scene's layout. The light is the material value FloatPropertyA.
//
// The key is read at start and again only by RefreshItemState (after every purchase).
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "shared/PrefKey.h"

namespace sb {

class Texture;

class ShopItem : public Behaviour {
public:
    enum Kind : int { kUpgrade = 0, kVehicle = 1, kConsumable = 2, kCoinPack = 3 };
    static constexpr float kOffsetConstant = 2.384474f;
    // The light of glowRenderer and levelBar follows the item only up to this value.
    static constexpr float kGlowLimit = 0.9f;

    Handle<Transform> centreRef;               // ControlRootObject, found at start
    std::shared_ptr<Texture> activeTexture;    // bought, owned, in stock, coin packs
    std::shared_ptr<Texture> inactiveTexture;  // level 0, not owned, none in stock
    Handle<Transform> countText;               // a consumable's stock (3D text)
    Handle<Transform> glowRenderer;
    Handle<Transform> levelBar;  // an upgrade's bar: its texture offset x shows the level
    std::string title;
    std::string description0;  // an upgrade's text at level 0; every other kind's only text
    std::string description1;
    std::string description2;
    std::string description3;
    std::string description4;  // levels 4 and 5
    std::string productId;     // coin packs (the store path)
    std::string prefKey;
    std::string storePrice;  // coin packs (the store path)
    int kind = kUpgrade;
    float centreOffset = 0.0f;
    float highlightScale = 0.0f;  // 0.25..0.5
    float highlight = 0.0f;       // 0..0.25
    int level = 0;                // the key's value as last read (upgrades: clamped to 0..5)

    // Re-reads the key and shows the state on the item's faces.
    void RefreshItemState();
    // Per-frame message.
    void ShopItemUpdate();
    // Start message.
    void InitShopItem();

    // The value of `prefKey` as the item shows it: an upgrade's level clamped to 0..5, the
    // stored value of every other key.
    int ReadLevel() const;
    // The description of an upgrade at `level` (levels 5 and above show description4, below 0
    // description0).
    const std::string& UpgradeDescription(int level) const;
    // The upgrade level key named `name`, or null when it is none of the six.
    static const PrefKey* UpgradeKey(std::string_view name);
    // The level bar's texture offset x at an upgrade level.
    static float LevelBarOffset(int level);
    // The measure of an item at world position `item` against a centre at world position
    // `centre`.
    static float CentreOffset(const Vector3& centre, const Vector3& item);

private:
    void SetFace(bool active);
    void HideChildA();
    void SetLight(Transform* target, float value);
};

}  // namespace sb
