/*
 * Runs the shop screen: it moves three carousel panels, shows the item at the selector, sells
 * items for coins or through the store, and swaps the turntable between a vehicle and a coin-pack
 * model. ShopUpdate does the per-frame work, and coroutines handle sequences with waits. The two
 * meet in state fields: a routine sets viewState, packModelState, storeState or loadingTextState,
 * and the matching step function acts on it in later frames. Trigger contacts choose selectedItem,
 * BuySelectedItem acts on it, and coin purchases go through PayAndWrite. viewStartTime must be set
 * together with viewState, because moves are timed from it.
 */
#include "progression/ShopScreen.h"

#include <array>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/BannerAds.h"
#include "platform/services/PurchaseStore.h"
#include "platform/services/Services.h"
#include "progression/CoinPacks.h"
#include "progression/ShopLook.h"
#include "progression/VehiclePreview.h"
#include "shared/Identifiers.h"
#include "shared/PrefAccess.h"
#include "shared/PrefKeys.h"
#include "shared/VehicleTable.h"

namespace sb {

namespace {

// Where the title stands while an item is shown (local to its parent).
const Vector3 kTitlePosition(0.1919f, -0.15f, 0.1909f);

// Has to list the same keys that ConsumablePrice gives a price for, because BuyConsumable
// dereferences that price after only this test.
bool IsConsumableKey(std::string_view name) {
    return name == keys::SecondChanceCount.name || name == keys::ShortBoostCount.name ||
           name == keys::LongBoostCount.name;
}

// Clamps instead of wrapping: a stock of INT32_MAX plus one stays INT32_MAX, where a plain
// narrowing would turn it negative.
int32_t Saturated(int64_t value) {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

}  // namespace

// --- prices -------------------------------------------------------------------------------------

std::optional<int64_t> ShopScreen::UpgradePrice(int level) {
    // Indexed by the level held now, not the one being bought: 250 takes level 0 to 1, and 7500
    // takes level 4 to 5. Level 5 has no entry, and the empty result is how callers recognise the
    // top level.
    static constexpr int64_t kPrices[] = {250, 1000, 2500, 5000, 7500};
    if (level < 0 || level > 4) return std::nullopt;
    return kPrices[level];
}

std::optional<int64_t> ShopScreen::ConsumablePrice(std::string_view key, int64_t stock) {
    // Each unit in stock raises the price by 500: with 3 held, the next costs 1000 + 1500 = 2500.
    // The 64-bit product cannot overflow for a 32-bit stock, and a negative stock is priced as 0.
    if (key == keys::SecondChanceCount.name) return 1000 + 500 * std::max<int64_t>(stock, 0);
    if (key == keys::ShortBoostCount.name) return 2500;
    if (key == keys::LongBoostCount.name) return 5000;
    return std::nullopt;
}

ShopScreen::RestX ShopScreen::PanelRest(int state) {
    // Gives the local x each panel moves towards. The panel to be shown goes to 0 and its
    // neighbours to 4.7 or 7.2 on either side; while leaving, no panel is at 0.
    switch (state) {
        case kViewToPanel2:
            return {-4.7f, 0.0f, 4.7f};
        case kViewToPanel1:
            return {0.0f, 4.7f, 7.2f};
        case kViewLeaving:
            return {-4.7f, 4.7f, 7.2f};
        case kViewToPanel3:
            return {-7.2f, -4.7f, 0.0f};
        default:
            return {0.0f, 0.0f, 0.0f};
    }
}

// --- start --------------------------------------------------------------------------------------

Routine ShopScreen::ShopStartRoutine() {
    productIds = CoinPacks::Ids();  // the one product list, not scene data
    if (GameObject* camera = scene().Find(ids::MainCameraObject)) menuSounds = &camera->transform();
    SendToFader(ids::RevealScreenMethod);
    GameObject* controllerObject = scene().Find(ids::SceneControllerObject);
    sceneController = controllerObject ? controllerObject->GetComponent<ShopControls>() : nullptr;
    // The shop still runs without a controller; ShopUpdate then takes the carousel as untouched.
    if (sceneController) {
        sceneController->SetMode(ShopControls::kShop);
    } else {
        log().Error("{}: no scene controller on {}", gameObject().path(),
                    ids::SceneControllerObject);
    }
    // The parent holds the whole shop: the frames are searched below it, and ClearShopPanel
    // destroys it at the end.
    shopRoot = transform().parent();
    fadeTargetB = transform().Find(ids::ShopChildA);
    if (Transform* root = shopRoot.get()) {
        frameA = root->FindDeep(ids::ShopFrameA);
        frameB = root->FindDeep(ids::ShopFrameB);
        frameC = root->FindDeep(ids::ShopFrameC);
        frameD = root->FindDeep(ids::ShopFrameD);
    }

    PrefAccess stored(prefs());
    if (stored.GetInt(keys::ShopPassThroughFlag) != 0) {
        // Straight to the coin packs: no vehicle preview and no intro.
        stored.SetInt(keys::ShopPassThroughFlag, 0);
        // The cleared flag is saved at once, so the next opening of the shop takes the normal path
        // even if nothing else is saved before then.
        prefs().Save();
        if (sceneController) sceneController->RefreshShopView();
        co_await WaitForSeconds(1.5f);
        RefreshCoinText();
        if (sceneController) sceneController->MakeShopPanel3Active();
    } else {
        if (turntable) previewVehicle = VehiclePreview::Load(*this, *turntable, previewShader);
        // Starts the intro that ViewStep animates for the next second: frameD rises, the view
        // fades in and panel1 is drawn to x 0.
        viewState = kViewIntro;
        currentPanel = panel1;
        viewStartTime = time().time();
        RefreshCoinText();
        co_await WaitForSeconds(1.0f);
        inputEnabled = true;
        // An item that met the selector during the intro was recorded but not shown, because
        // SelectTouchedItem shows items only in the idle view. It is shown here.
        if (selectedItem) StartCoroutine(ShowItemGroups(0.0f));
        viewState = kViewIdle;
    }
    // Both branches reach this after their waits, so the banner goes 1.5 s or 1 s into the shop.
    services().bannerAds().DestroyBanner();
}

// --- per frame ----------------------------------------------------------------------------------

void ShopScreen::ShopUpdate() {
    // 1. The pack model turns a fixed amount per frame.
    if (Transform* model = packModel.get()) model->Rotate(Vector3(0.0f, 0.25f, 0.0f));
    // 2.
    if (openPanel3Request) {
        // Cleared before the start, so one request starts one routine. ShowShopPanel3 returns at
        // once when the view is not idle, so a request made during a move is dropped, unlike
        // shopPanelRequest, which waits.
        openPanel3Request = false;
        StartCoroutine(ShowShopPanel3());
    }
    // 3. The coin-pack model follows the selection 0.5 s after the last contact.
    if (OnPanel3() && !packSyncDone && lastPackTouchTime + 0.5f < time().time()) {
        // Set first so that later frames do not start the routine again; the next contact clears
        // it. A contact at 10.0 s syncs after 10.5 s, but another at 10.3 s pushes that to 10.8 s.
        packSyncDone = true;
        StartCoroutine(SyncPreviewGroup(false));
    }
    // 4.
    ViewStep();
    // 5. The axis scroll.
    if (inputEnabled && currentPanel) MovePanelX(input().GetAxis(ids::InputAxisName) * 0.03f);
    // 6. One panel request, while no move runs.
    if (viewState == kViewIdle && shopPanelRequest != 0) {
        // Taken and cleared before anything starts, so the request runs once. One that arrives
        // during a move stays stored until the view is idle again.
        const int request = shopPanelRequest;
        shopPanelRequest = 0;
        if (request == kRequestPanel2) StartCoroutine(ShowShopPanel2());
        if (request == kRequestPanel1) StartCoroutine(ShowShopPanel1());
        if (request == kRequestLeave) StartCoroutine(ClearShopPanel());
    }
    // While a drag is in progress, both automatic moves below stand back so that they do not pull
    // against the finger.
    const bool carousel = sceneController && sceneController->CarouselTouched();
    // 7. Centring on a tapped item.
    if (touchedItem && currentPanel && selectedItem && !carousel && viewState == kViewIdle &&
        inputEnabled) {
        if (const ShopItem* touched = touchedItem->gameObject().GetComponent<ShopItem>())
            MovePanelX(-0.001f * touched->centreOffset);
    }
    // 8. The snap of the selected item.
    if (currentPanel && selectedItem && !carousel && !touchedItem &&
        std::fabs(selectedItem->centreOffset) > kSnapOffset) {
        // About a quarter of the speed used for a tapped item: an offset of 100 moves the panel by
        // -0.026 per frame, against -0.1 above. The step shrinks with the offset, and below
        // kSnapOffset the panel is left to rest. Unlike the tap, this also runs while a panel move
        // is under way or input is off.
        MovePanelX(-0.00026f * selectedItem->centreOffset);
    }
    // 9.
    previewFadeState = VehiclePreview::FadeStep(*this, previewVehicle.get(), previewFadeState);
    // 10.
    PackModelStep();
    // 11.
    StoreRequestStep();
    // 12.
    LoadingTextStep();
    // The store may never answer a purchase: after the time-out the shop is given back.
    if (storePurchasePending &&
        time().realtimeSinceStartup() - storePurchaseTime > kStorePurchaseTimeout) {
        log().Warning("Shop: the store did not answer the coin-pack purchase within {} s",
                      kStorePurchaseTimeout);
        // The wait is measured on the real-time clock, the same one BuyCoinPack stamps. Mixing it
        // with time().time() would make the difference meaningless.
        EndStorePurchase();
    }
}

// A null currentPanel, as after ClearShopPanel, makes every scroll, centring and snap step do
// nothing.
void ShopScreen::MovePanelX(float dx) {
    if (Transform* panel = currentPanel.get(); panel && dx != 0.0f)
        panel->Translate(Vector3(dx, 0.0f, 0.0f));
}

// Frames and fades are computed from the time since viewStartTime, so they run equally fast at
// every frame rate. In the idle view nothing is written here, which leaves the panels to
// MovePanelX.
void ShopScreen::ViewStep() {
    const float t = time().time() - viewStartTime;
    if (viewState == kViewIntro) {
        if (Transform* d = frameD.get()) {
            Vector3 p = d->localPosition();
            // Complete after 1 / 1.1 = 0.91 s, within the 1 s that ShopStartRoutine waits before
            // going idle. With a shorter wait the frame would stop on its way.
            p.y = Mathf::SmoothStep(-2.0f, -1.217f, t * 1.1f);
            d->setLocalPosition(p);
        }
        viewFade = Mathf::SmoothStep(0.0f, 1.0f, t);
        FadeViewTargets(false);
    } else if (viewState == kViewLeaving) {
        if (Transform* a = frameA.get()) {
            Vector3 p = a->localPosition();
            p.y = Mathf::SmoothStep(-0.18f, 6.0f, t * 0.9f);
            a->setLocalPosition(p);
        }
        if (Transform* b = frameB.get()) {
            Vector3 p = b->localPosition();
            p.x = Mathf::SmoothStep(1.03f, 1.6f, t * 1.1f);
            b->setLocalPosition(p);
        }
        if (Transform* d = frameD.get()) {
            Vector3 p = d->localPosition();
            p.y = Mathf::SmoothStep(-1.217f, -2.0f, t * 1.1f);
            d->setLocalPosition(p);
        }
        // After 1 s, when ClearShopPanel's wait ends, the fade has come down to about 0.06.
        viewFade = Mathf::SmoothStep(1.0f, 0.0f, t * 0.85f);
        FadeViewTargets(true);
    }
    if (viewState == kViewIntro) {
        PanelStep(currentPanel.get(), 0.0f, t);
    } else if (viewState >= kViewToPanel2 && viewState <= kViewToPanel3) {
        // The range test relies on the declared order of the view states. A new state placed
        // inside the range without its own case in PanelRest would draw all three panels to x 0.
        const RestX rest = PanelRest(viewState);
        PanelStep(panel1.get(), rest.panel1, t);
        PanelStep(panel2.get(), rest.panel2, t);
        PanelStep(panel3.get(), rest.panel3, t);
    }
}

void ShopScreen::PanelStep(Transform* panel, float restX, float t) {
    if (!panel) return;
    Vector3 p = panel->localPosition();
    // Starts from the current x each frame rather than from a stored one, so the panel closes a
    // growing share of the remaining gap: about 8% per frame at t = 0.5 and 28% at t = 1. It can
    // therefore start from wherever scrolling left it, but the pace depends on the frame rate.
    p.x = Mathf::SmoothStep(p.x, restX, t * 0.35f);
    panel->setLocalPosition(p);
}

void ShopScreen::FadeViewTargets(bool leaving) {
    // frameC fades only on the way out; the intro leaves its light alone.
    if (leaving) ShopLook::SetFloat(frameC.get(), ids::FloatPropertyA, viewFade);
    ShopLook::SetFloat(&transform(), ids::FloatPropertyA, viewFade);
    ShopLook::SetFloat(fadeTargetA.get(), ids::FloatPropertyA, viewFade);
    ShopLook::SetFloat(fadeTargetB.get(), ids::FloatPropertyA, viewFade);
    ShopLook::SetFloat(previewVehicle.get(), ids::FloatPropertyA, viewFade);
}

// --- selection and display ----------------------------------------------------------------------

bool ShopScreen::OnPanel3() const {
    // The first test matters when both handles are empty: they could compare equal, and a shop
    // without a current panel would count as being on panel 3.
    return currentPanel && currentPanel == panel3;
}

void ShopScreen::SelectTouchedItem(Collider& other) {
    if (other.gameObject().name == ids::CompareTextA) {
        if (ShopItem* item = other.gameObject().GetComponent<ShopItem>()) {
            SendToSounds(ids::PlaySelectMethod);
            selectedItem = item;
            selectedTitle = item->title;
            // The level 0 text is only a starting value; for upgrades, ShowItemGroups shows the
            // description of the item's level instead.
            selectedDescription = item->description0;
            // During a move the selection is only recorded, and the move's routine shows it at the
            // end. On panel 3 nothing is shown before the products arrive, so the loading text
            // stays.
            if (viewState == kViewIdle && (!OnPanel3() || productsReceived))
                StartCoroutine(ShowItemGroups(0.0f));
        } else {
            log().Warning("{}: {} carries no ShopItem", gameObject().path(),
                          other.gameObject().path());
        }
    }
    // Outside the name test on purpose of timing: each contact on panel 3, with an item or not,
    // restarts the 0.5 s wait before the pack model is synced.
    if (OnPanel3()) {
        packSyncDone = false;
        lastPackTouchTime = time().time();
    }
}

Routine ShopScreen::ShowItemGroups(float delay) {
    // The shop can be destroyed during the wait, so the handle is checked before a member is
    // touched. The selected item is read after the wait, so a selection changed meanwhile shows
    // the newer item.
    const Handle<ShopScreen> self(this);
    co_await WaitForSeconds(delay);
    if (!self) co_return;
    ShopItem* item = selectedItem.get();
    if (!item) co_return;
    // Stops the loading animation, which would otherwise overwrite the title again within 0.3 s.
    loadingTextState = 0;

    int64_t price = 0;
    Controls c;
    switch (item->kind) {
        case ShopItem::kUpgrade:
            c.coinBuy = c.coinPriceIcon = c.coinItem = true;
            // Uses the level the item last read, so after a purchase RefreshItemState has to run
            // before this routine does. At level 2 the price shown is 2500.
            if (const auto p = UpgradePrice(item->level)) {
                price = *p;
            } else {
                c.maxLevel = true;  // level 5: no price, the buy control still shows
            }
            break;
        case ShopItem::kConsumable:
            c.coinBuy = c.coinPriceIcon = c.coinItem = true;
            price = ConsumablePrice(item->prefKey, item->level).value_or(0);
            break;
        case ShopItem::kVehicle:
            // The ownership key as stored now, not the item's last read.
            if (prefs().GetInt(item->prefKey) == 0) {
                c.coinBuy = c.coinPriceIcon = c.coinItem = true;
                const auto index = VehicleTable::IndexOfOwnershipKey(item->prefKey);
                // The starting vehicle shows no price.
                if (index && *index != 6)
                    price = VehicleTable::PriceOfOwnershipKey(item->prefKey).value_or(0);
            } else {
                c.selectVehicle = c.coinItem = true;
            }
            break;
        case ShopItem::kCoinPack:
            c.storeBuy = c.storePriceIcon = true;
            break;
        default:
            break;
    }
    ApplyControls(c);
    if (item->kind == ShopItem::kCoinPack) {
        ShopLook::SetText(priceText.get(), item->storePrice);
    } else {
        // A price of 0 stands for no price here: the top level, the starting vehicle and unknown
        // keys all show the separator.
        ShopLook::SetText(priceText.get(),
                          price > 0 ? std::to_string(price) : std::string(ids::WordSeparator));
    }
    if (Transform* title = titleText.get()) {
        ShopLook::SetText(title, selectedTitle);
        title->setLocalPosition(kTitlePosition);
    }
    if (descriptionText) {
        ShopLook::SetText(descriptionText.get(), item->kind == ShopItem::kUpgrade
                                                     ? item->UpgradeDescription(item->level)
                                                     : selectedDescription);
    }
}

// Writes each control on or off, so nothing stays from an item of another kind. The four buttons
// take their colliders along; the icons and the mark switch only their renderers.
void ShopScreen::ApplyControls(const Controls& c) {
    ShopLook::Show(coinBuyButton.get(), c.coinBuy, true);
    ShopLook::Show(coinItemButton.get(), c.coinItem, true);
    ShopLook::Show(selectVehicleButton.get(), c.selectVehicle, true);
    ShopLook::Show(storeBuyButton.get(), c.storeBuy, true);
    ShopLook::Show(coinPriceIcon.get(), c.coinPriceIcon, false);
    ShopLook::Show(storePriceIcon.get(), c.storePriceIcon, false);
    ShopLook::Show(maxLevelMark.get(), c.maxLevel, false);
}

// ShowPanel passes false and leaves the top-level mark as it is until ShowItemGroups sets it after
// the move; ShowShopPanel3 hides it at once.
void ShopScreen::HideMoveControls(bool maxLevelToo) {
    ShopLook::Show(coinBuyButton.get(), false, true);
    ShopLook::Show(selectVehicleButton.get(), false, true);
    ShopLook::Show(coinItemButton.get(), false, true);
    ShopLook::Show(storeBuyButton.get(), false, true);
    ShopLook::Show(coinPriceIcon.get(), false, false);
    ShopLook::Show(storePriceIcon.get(), false, false);
    if (maxLevelToo) ShopLook::Show(maxLevelMark.get(), false, false);
}

// Reads the stored balance each time, since the screen keeps no copy of it. Whatever changes the
// coins has to call this afterwards.
void ShopScreen::RefreshCoinText() {
    ShopLook::SetText(coinText.get(), std::to_string(PrefAccess(prefs()).CoinBalance()));
}

// --- purchases ----------------------------------------------------------------------------------

void ShopScreen::BuySelectedItem() {
    ShopItem* item = selectedItem.get();
    if (!item) return;
    // One branch, chosen from the state on entry.
    switch (item->kind) {
        case ShopItem::kUpgrade:
            BuyUpgrade(*item);
            break;
        case ShopItem::kVehicle:
            BuyOrSwitchVehicle(*item);
            break;
        case ShopItem::kConsumable:
            BuyConsumable(*item);
            break;
        case ShopItem::kCoinPack:
            BuyCoinPack(*item);
            break;
        default:
            log().Warning("Shop: {} has kind {}, which is not for sale", item->gameObject().path(),
                          item->kind);
            break;
    }
}

void ShopScreen::BuyUpgrade(ShopItem& item) {
    const PrefKey* key = ShopItem::UpgradeKey(item.prefKey);
    if (!key) {
        log().Warning("Shop: upgrade key '{}' is not for sale", item.prefKey);
        return;
    }
    // The level is read from the store again, not taken from the item. A stored level 3 costs 5000
    // and writes 4; level 5 has no price and ends the purchase without a sound.
    const int level = PrefAccess(prefs()).UpgradeLevel(*key);
    const auto price = UpgradePrice(level);
    if (!price) return;  // at the top level
    PayAndWrite(*price, item.prefKey, level + 1, false);
}

void ShopScreen::BuyOrSwitchVehicle(ShopItem& item) {
    // Both the table index and the price must exist, even for a vehicle already owned, because the
    // index is what a switch stores.
    const auto index = VehicleTable::IndexOfOwnershipKey(item.prefKey);
    const auto price = VehicleTable::PriceOfOwnershipKey(item.prefKey);
    if (!index || !price) {
        log().Warning("Shop: vehicle key '{}' is not for sale", item.prefKey);
        return;
    }
    const int32_t owned = prefs().GetInt(item.prefKey);
    // Buying only marks the vehicle as owned. Selecting it takes a second call, which then finds
    // the value 1.
    if (owned == 0) {
        PayAndWrite(*price, item.prefKey, 1, false);
        return;
    }
    if (owned != 1) {
        log().Warning("Shop: {} holds {}, neither owned nor for sale", item.prefKey, owned);
        return;
    }
    const float now = time().time();
    // A switch within kSwitchWait of the last one is ignored, so quick repeated taps do not start
    // overlapping preview reloads.
    if (!(nextSelectTime < now)) return;
    nextSelectTime = now + kSwitchWait;
    // Written, not saved: the next save of the game takes it along.
    PrefAccess(prefs()).SetInt(keys::SelectedVehicleIndex, *index);
    StartCoroutine(ReloadVehiclePreview());
}

void ShopScreen::BuyConsumable(ShopItem& item) {
    if (!IsConsumableKey(item.prefKey)) {
        log().Warning("Shop: consumable key '{}' is not for sale", item.prefKey);
        return;
    }
    // A negative stored stock counts as 0, so buying from -2 costs the price for an empty stock
    // and writes 1.
    const int64_t stock = std::max<int32_t>(prefs().GetInt(item.prefKey), 0);
    const auto price = ConsumablePrice(item.prefKey, stock);
    PayAndWrite(*price, item.prefKey, Saturated(stock + 1), true);
}

void ShopScreen::BuyCoinPack(const ShopItem& item) {
    // One store purchase at a time: a second tap is refused while the first is pending, and so is
    // a tap while a panel move has input switched off.
    if (item.productId.empty() || storePurchasePending || !inputEnabled) {
        log().Info("Shop: coin pack '{}' not bought now (pending {}, input {})", item.productId,
                   storePurchasePending, inputEnabled);
        return;
    }
    // No coins change here: the store event handler credits the pack when the store answers.
    inputEnabled = false;
    // The pending state is set before Purchase is called. If the answer came inside the call and
    // these lines ran after it, they would lock the shop again until the time-out.
    storePurchasePending = true;
    storePurchaseTime = time().realtimeSinceStartup();
    SendToFader(ids::DimScreenMethod);
    services().purchaseStore().Purchase(item.productId, 1);
}

// Undoes what BuyCoinPack set up: pending mark, input lock and dimmed screen. The coin text is
// read again because the balance may have changed while the store was answering.
void ShopScreen::EndStorePurchase() {
    storePurchasePending = false;
    inputEnabled = true;
    RefreshCoinText();
    SendToFader(ids::UndimScreenMethod);
}

// Charges the price and stores the new value as one step. With 3000 coins and an upgrade at level
// 2, the balance becomes 500 and the level 3; a balance equal to the price is enough. The return
// value tells whether anything was bought.
bool ShopScreen::PayAndWrite(int64_t price, std::string_view key, int32_t newValue,
                             bool consumable) {
    PrefAccess stored(prefs());
    const int64_t balance = stored.CoinBalance();
    if (balance < price) return false;  // too few coins: nothing moves, nothing sounds
    stored.SetInt(keys::CoinBalance, Saturated(balance - price));
    prefs().SetInt(key, newValue);
    SendToSounds(consumable ? ids::PlayConsumablePurchaseMethod : ids::PlayPurchaseMethod);
    // One save after both writes, so the payment and the purchased value go to storage together.
    prefs().Save();
    // Must come before ShowItemGroups, which takes price, description and top-level mark from the
    // item's level. The selected item is the one being bought, since BuySelectedItem passes it on.
    if (ShopItem* item = selectedItem.get()) item->RefreshItemState();
    StartCoroutine(ShowItemGroups(0.0f));
    RefreshCoinText();
    return true;
}

// --- vehicle preview and coin-pack model
// ----------------------------------------------------------

Routine ShopScreen::ReloadVehiclePreview() {
    // Fades out what stands on the turntable, gives that 0.5 s, then loads the new vehicle and
    // fades it in.
    if (previewVehicle) previewFadeState = VehiclePreview::kFadingOut;
    if (packModel) packModelState = 2;
    co_await WaitForSeconds(0.5f);
    Transform* table = turntable.get();
    if (!table) co_return;
    // Vehicle and pack models share the turntable but need different angles, so each loader sets
    // its own; CreatePackModel does the same.
    table->setLocalEulerAngles(Vector3(19.0f, 143.0f, -13.0f));
    previewVehicle = VehiclePreview::Load(*this, *table, previewShader);
    previewFadeState = VehiclePreview::kFadingIn;
}

// The position of the key in the table is also the index into packModels, so the two must keep the
// same order. A key outside the table gives no group, and the caller keeps the one it had.
std::optional<int> ShopScreen::PackGroupOf(std::string_view key) {
    static constexpr std::array<std::string_view, 4> kGroups{
        ids::ShopGroupKey0, ids::ShopGroupKey1, ids::ShopGroupKey2, ids::ShopGroupKey3};
    for (size_t g = 0; g < kGroups.size(); ++g)
        if (kGroups[g] == key) return static_cast<int>(g);
    return std::nullopt;
}

Routine ShopScreen::SyncPreviewGroup(bool force) {
    const Handle<ShopScreen> self(this);
    const int before = packGroup;
    if (const ShopItem* item = selectedItem.get())
        if (const auto group = PackGroupOf(item->prefKey)) packGroup = *group;
    // Without force, a selection within the same group leaves the present model standing. With
    // force, used when panel 3 opens, the group is 1 whatever is selected.
    if (!force && packGroup == before) co_return;
    if (force) packGroup = 1;
    if (previewVehicle) {
        previewFadeState = VehiclePreview::kFadingOut;
        // Each wait gives the fade just started time to finish, so the new model does not appear
        // beside the old one. With both a vehicle and a pack model present, the routine takes 1 s.
        co_await WaitForSeconds(0.5f);
        if (!self) co_return;
    }
    if (packModel) {
        packModelState = kPackFadingOut;
        co_await WaitForSeconds(0.5f);
        if (!self) co_return;
    }
    packModelState = kPackCreate;
}

void ShopScreen::PackModelStep() {
    PulseHighlight* highlight = packHighlight.get();
    if (packModelState == kPackFadingIn && highlight) {
        float v = Mathf::Lerp(highlight->level, 1.0f, time().deltaTime() * 5.0f);
        // The interpolation approaches 1 without reaching it, so the last 0.02 is closed in one
        // step to end the fade. From 0 at 60 frames per second this takes about 45 frames.
        if (v > 0.98f) {
            v = 1.0f;
            packModelState = kPackIdle;
        }
        highlight->level = v;
    } else if (packModelState == kPackFadingOut && packModel) {
        // At 60 frames per second each frame keeps 85% of the level, so from 1 it drops below 0.05
        // after about 19 frames, or 0.32 s. That is within the 0.5 s the routines wait. Without a
        // highlight the value is 0 and the model goes at once.
        const float v =
            highlight ? Mathf::Lerp(highlight->level, 0.0f, time().deltaTime() * 9.0f) : 0.0f;
        if (highlight) highlight->level = v;
        if (v < 0.05f) {
            packModelState = kPackIdle;
            scene().Destroy(&packModel->gameObject());
            // The empty handle is what lets the create state go ahead, since it waits until no
            // pack model is left.
            packModel = nullptr;
            packHighlight = nullptr;
        }
    } else if (packModelState == kPackCreate && !packModel) {
        // Leaving panel 3 before the model was made cancels it. During a move the state stays as
        // it is and is tried again each frame until the view is idle.
        if (!OnPanel3()) {
            packModelState = kPackIdle;
        } else if (viewState == kViewIdle) {
            CreatePackModel();
        }
    }
}

void ShopScreen::CreatePackModel() {
    Transform* table = turntable.get();
    Transform* prefab = packGroup >= 0 && packGroup < static_cast<int>(packModels.size())
                            ? packModels[packGroup].get()
                            : nullptr;
    if (!table || !prefab) {
        log().Warning("Shop: no pack model for group {}", packGroup);
        // Going idle keeps a missing turntable or model from being tried, and logged, again every
        // frame.
        packModelState = kPackIdle;
        return;
    }
    table->setLocalEulerAngles(Vector3(24.0f, 142.0f, 342.0f));
    GameObject& model =
        scene().Instantiate(prefab->gameObject(), transform().position(), transform().rotation());
    Transform& t = model.transform();
    // The local scale, angles and position set below decide where the model stands; the world
    // position given to Instantiate does not last.
    t.SetParent(table, false);
    t.setLocalScale(Vector3(3.0f, 3.0f, 3.0f));
    t.setLocalEulerAngles(Vector3(0.0f, 0.0f, 0.0f));
    t.setLocalPosition(Vector3(-0.1f, 0.55f, 0.0f));
    packModel = &t;
    Transform* child = t.Find(ids::PackModelChild);
    packHighlight = child ? child->gameObject().GetComponent<PulseHighlight>() : nullptr;
    if (!packHighlight)
        log().Warning("Shop: {} has no {} with a PulseHighlight", model.path(),
                      ids::PackModelChild);
    packModelState = kPackFadingIn;
}

// Asks whether payments are possible, then requests the products, then waits for them. Each wait
// ends after 4 s: a request made at 20.0 s is given up after 24.0 s.
void ShopScreen::StoreRequestStep() {
    const float now = time().time();
    if (storeState == kStoreAsk) {
        storeAnswer = services().purchaseStore().CanMakePayments();
        storeStateTime = now;
        storeState = kStoreAsked;
    }
    // Tests again instead of continuing with else, so a positive answer leads to the product
    // request in the same frame as the question.
    if (storeState == kStoreAsked) {
        if (storeAnswer) {
            storeAnswer = false;
            storeState = kStoreRequested;
            services().purchaseStore().RequestProducts(productIds);
            storeStateTime = now;
        } else if (storeStateTime + 4.0f < now) {
            storeState = kStoreIdle;
        }
    } else if (storeState == kStoreRequested) {
        if (productsReceived) {
            storeState = kStoreIdle;
            // Shows the selected pack after 1.5 s, which also ends the loading animation, as
            // ShowItemGroups sets its state to 0.
            StartCoroutine(ShowItemGroups(1.5f));
        } else if (storeStateTime + 4.0f < now) {
            storeState = kStoreIdle;
            log().Info("{}{}", ids::StoreTimeoutLogText, storeStateTime);
        }
    }
}

// State 1 clears the display and shows the first text; states 2 to 5 then cycle through the
// loading texts, one every 0.3 s. State 0 leaves the texts alone.
void ShopScreen::LoadingTextStep() {
    const float now = time().time();
    if (loadingTextState == 1) {
        ShopLook::Show(coinPriceIcon.get(), false, false);
        ShopLook::Show(storePriceIcon.get(), false, false);
        loadingTextTime = now + 0.3f;
        if (Transform* title = titleText.get()) {
            // Only z differs from kTitlePosition, which ShowItemGroups puts back when an item is
            // shown.
            title->setLocalPosition(Vector3(0.1919f, -0.15f, 0.5978f));
            ShopLook::SetText(title, ids::LoadingText1);
        }
        ShopLook::SetText(descriptionText.get(), ids::WordSeparator);
        ShopLook::SetText(priceText.get(), ids::WordSeparator);
        loadingTextState = 2;
    } else if (loadingTextState >= 2 && loadingTextState <= 5 && loadingTextTime < now) {
        loadingTextTime = now + 0.3f;
        // Runs 2, 3, 4, 5 and back to 2, so the index below stays within 0 to 3 and a full round
        // takes about 1.2 s.
        loadingTextState = loadingTextState == 5 ? 2 : loadingTextState + 1;
        ShopLook::SetText(titleText.get(), ids::LoadingTexts[loadingTextState - 2]);
    }
}

// --- panel moves --------------------------------------------------------------------------------

Routine ShopScreen::ShowShopPanel2() {
    return ShowPanel(kViewToPanel2, panel2);
}

Routine ShopScreen::ShowShopPanel1() {
    return ShowPanel(kViewToPanel1, panel1);
}

// The target is taken by value because the routine outlives the call: a reference could be left
// dangling after the first wait.
Routine ShopScreen::ShowPanel(int state, Handle<Transform> target) {
    if (packModel) {
        packModelState = 2;  // the pack model fades out first
        co_await WaitForSeconds(0.5f);
    }
    HideMoveControls(false);
    loadingTextState = 0;
    inputEnabled = false;
    viewState = state;
    viewStartTime = time().time();
    // Leaving the coin packs brings the vehicle back.
    if (OnPanel3()) StartCoroutine(ReloadVehiclePreview());
    currentPanel = target;
    co_await WaitForSeconds(1.0f);
    // Idle again, the view accepts the next panel request, and ShowItemGroups brings back the
    // controls hidden at the start.
    viewState = kViewIdle;
    inputEnabled = true;
    StartCoroutine(ShowItemGroups(0.0f));
}

Routine ShopScreen::ShowShopPanel3() {
    const Handle<ShopScreen> self(this);
    if (viewState != kViewIdle) co_return;
    HideMoveControls(true);
    if (previewVehicle) previewFadeState = VehiclePreview::kFadingOut;
    if (Transform* model = packModel.get()) {
        // The pack model is removed at once, without a fade, and SyncPreviewGroup then asks for a
        // new one of group 1.
        scene().Destroy(&model->gameObject());
        packModel = nullptr;
        packHighlight = nullptr;
    }
    if (!productsReceived) {
        // Without products there is nothing to price yet, so the loading text starts and the store
        // is asked again.
        loadingTextState = 1;
        storeState = kStoreAsk;
    }
    StartCoroutine(SyncPreviewGroup(true));
    inputEnabled = false;
    viewState = kViewToPanel3;
    viewStartTime = time().time();
    // Set at the start of the move, not the end: PackModelStep cancels a pending model when the
    // current panel is not panel 3.
    currentPanel = panel3;
    if (sceneController) sceneController->MakeShopPanel3Active();
    lastPackTouchTime = time().time();
    // The new pack model also waits for this, because it is created only in the idle view.
    co_await WaitForSeconds(2.0f);
    if (!self) co_return;
    viewState = kViewIdle;
    inputEnabled = true;
    // Products that came before the panel opened (the store event relay asks at the shop's
    // start) are shown now: no later answer would show the pack at the selector.
    if (productsReceived) StartCoroutine(ShowItemGroups(0.0f));
}

Routine ShopScreen::ClearShopPanel() {
    loadingTextState = 0;
    inputEnabled = false;
    viewState = kViewLeaving;
    viewStartTime = time().time();
    // Without a current panel, scrolling, centring and snapping stop. The view never returns to
    // idle from here, so no further panel request is taken.
    currentPanel = nullptr;
    ShopLook::SetText(titleText.get(), "");
    co_await WaitForSeconds(1.0f);
    // Destroys the parent, and with it this component, so no step may follow it.
    if (Transform* root = shopRoot.get()) scene().Destroy(&root->gameObject());
}

// --- by name ------------------------------------------------------------------------------------

void ShopScreen::SendToSounds(std::string_view method) {
    // The sound methods are called by name on the main camera found at start; without a camera the
    // shop is silent.
    if (Transform* camera = menuSounds.get()) camera->gameObject().SendMessage(method);
}

void ShopScreen::SendToFader(std::string_view method) {
    // Looked up on each call rather than kept, so a scene without the fader object just skips the
    // effect.
    if (GameObject* fader = scene().Find(ids::MenuFaderObject)) fader->SendMessage(method);
}

// Ties members to the strings by which they are known outside the class. When a member is renamed,
// its string should stay, or data and callers using the old name no longer find it.
SB_REGISTER_COMPONENT(ShopScreen) {
    using S = ShopScreen;
    t.Field("productIds", &S::productIds);
    t.Field("packModels", &S::packModels);
    t.Field("titleText", &S::titleText);
    t.Field("descriptionText", &S::descriptionText);
    t.Field("priceText", &S::priceText);
    t.Field("coinText", &S::coinText);
    t.Field("panel1", &S::panel1);
    t.Field("panel2", &S::panel2);
    t.Field("panel3", &S::panel3);
    t.Field("turntable", &S::turntable);
    t.Field("previewShader", &S::previewShader);
    t.Field("fadeTargetA", &S::fadeTargetA);
    t.Field("coinBuyButton", &S::coinBuyButton);
    t.Field("storeBuyButton", &S::storeBuyButton);
    t.Field("coinItemButton", &S::coinItemButton);
    t.Field("selectVehicleButton", &S::selectVehicleButton);
    t.Field("maxLevelMark", &S::maxLevelMark);
    t.Field("coinPriceIcon", &S::coinPriceIcon);
    t.Field("storePriceIcon", &S::storePriceIcon);
    t.Field("openPanel3Request", &S::openPanel3Request);
    t.Field("menuSounds", &S::menuSounds);
    t.Field("sceneController", &S::sceneController);
    t.Field("shopRoot", &S::shopRoot);
    t.Field("fadeTargetB", &S::fadeTargetB);
    t.Field("frameA", &S::frameA);
    t.Field("frameB", &S::frameB);
    t.Field("frameC", &S::frameC);
    t.Field("frameD", &S::frameD);
    t.Field("previewVehicle", &S::previewVehicle);
    t.Field("previewFadeState", &S::previewFadeState);
    t.Field("touchedItem", &S::touchedItem);
    t.Field("selectedItem", &S::selectedItem);
    t.Field("selectedTitle", &S::selectedTitle);
    t.Field("selectedDescription", &S::selectedDescription);
    t.Field("currentPanel", &S::currentPanel);
    t.Field("inputEnabled", &S::inputEnabled);
    t.Field("shopPanelRequest", &S::shopPanelRequest);
    t.Field("viewState", &S::viewState);
    t.Field("viewStartTime", &S::viewStartTime);
    t.Field("viewFade", &S::viewFade);
    t.Field("nextSelectTime", &S::nextSelectTime);
    t.Field("storeState", &S::storeState);
    t.Field("storeStateTime", &S::storeStateTime);
    t.Field("productsReceived", &S::productsReceived);
    t.Field("loadingTextState", &S::loadingTextState);
    t.Field("loadingTextTime", &S::loadingTextTime);
    t.Field("lastPackTouchTime", &S::lastPackTouchTime);
    t.Field("packSyncDone", &S::packSyncDone);
    t.Field("packGroup", &S::packGroup);
    t.Field("packModel", &S::packModel);
    t.Field("packHighlight", &S::packHighlight);
    t.Field("packModelState", &S::packModelState);
    t.Field("storePurchasePending", &S::storePurchasePending);
    t.Field("storePurchaseTime", &S::storePurchaseTime);
    // The start message is a routine, so the opening runs on across several frames while
    // ShopUpdate is already being called.
    t.Start(&S::ShopStartRoutine);
    t.Update(&S::ShopUpdate);
    t.TriggerEnter(&S::SelectTouchedItem);
    // These two can be called by name, so a sender needs no include of this class.
    t.Method("RefreshCoinText", &S::RefreshCoinText);
    t.Method("BuySelectedItem", &S::BuySelectedItem);
}

}  // namespace sb
