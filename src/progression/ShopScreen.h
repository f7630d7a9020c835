#pragma once
// The shop scene's screen, on ShopObject: three horizontal carousels of ShopItems (panel 1 the
// upgrades and consumables, panel 2 the vehicles, panel 3 the coin packs), the selector trigger
// on this object in the middle of the screen, the selected item's title, description, price and
// fitting buy control, the coin balance, and the player's vehicle on the turntable.
//
// The scene controller (ShopControls, mode 3) drags the active panel, writes `touchedItem`,
// `shopPanelRequest` and `inputEnabled`, calls BuySelectedItem and starts ShowShopPanel3. This
// shop writes the controller's mode and active panel and reads its carousel touch.
//
// The view moves by `viewState`: 0 idle, 1 intro, 2 to the second panel, 3 to the first panel,
// 4 leaving, 5 to the third panel; the routines set it and ShopUpdate animates it. Positions are
// local to each object's parent, in scene units; times are game time (Time::time) in seconds;
// the axis scroll, the centring, the snap and the pack model's turn are fixed amounts per frame.
//
// The coin-pack panel asks the store once per visit (can it take payments, then the products of
// `productIds`), cycles a loading text until the products arrive, and shows the selected pack's
// model on the turntable. A coin-pack purchase turns the input off and dims the screen until the
// store answers (StoreEventHandler) or kStorePurchaseTimeout of real time passes.
//
// Purchases (BuySelectedItem) work in 64-bit coins against CoinBalance, which never goes below
// 0; each coin purchase writes the balance, then the key, plays its cue and saves once. A switch
// to an owned vehicle writes SelectedVehicleIndex without a save, at most once per 2 s.
//
// Routines that other components host (ShowShopPanel3, ShowItemGroups) end quietly when the shop
// is gone after a wait.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "progression/PulseHighlight.h"
#include "progression/ShopControls.h"
#include "progression/ShopItem.h"

namespace sb {

class Collider;

class ShopScreen : public Behaviour {
public:
    enum ViewState : int {
        kViewIdle = 0,
        kViewIntro = 1,
        kViewToPanel2 = 2,
        kViewToPanel1 = 3,
        kViewLeaving = 4,
        kViewToPanel3 = 5,
    };
    // shopPanelRequest values.
    static constexpr int kRequestPanel2 = 1;
    static constexpr int kRequestPanel1 = 2;
    static constexpr int kRequestLeave = 3;
    // Panel rest x (local) by view state 2..5, for panel1, panel2, panel3.
    struct RestX {
        float panel1, panel2, panel3;
    };
    static RestX PanelRest(int viewState);
    // packModelState values.
    static constexpr int kPackIdle = 0;
    static constexpr int kPackFadingIn = 1;
    static constexpr int kPackFadingOut = 2;  // then destroyed
    static constexpr int kPackCreate = 3;     // once no model exists and the panel stands
    // storeState values.
    static constexpr int kStoreIdle = 0;
    static constexpr int kStoreAsk = 1;
    static constexpr int kStoreAsked = 2;
    static constexpr int kStoreRequested = 3;
    static constexpr float kSnapOffset = 1.5f;  // centreOffset measure
    static constexpr float kSwitchWait = 2.0f;  // seconds between vehicle switches

    // Scene data.
    std::vector<std::string> productIds;
    std::vector<Handle<Transform>> packModels;
    Handle<Transform> titleText;
    Handle<Transform> descriptionText;
    Handle<Transform> priceText;
    Handle<Transform> coinText;
    Handle<Transform> panel1;
    Handle<Transform> panel2;
    Handle<Transform> panel3;
    Handle<Transform> turntable;
    std::string previewShader;
    Handle<Transform> fadeTargetA;
    Handle<Transform> coinBuyButton;
    Handle<Transform> storeBuyButton;
    Handle<Transform> coinItemButton;
    Handle<Transform> selectVehicleButton;
    Handle<Transform> maxLevelMark;
    Handle<Transform> coinPriceIcon;
    Handle<Transform> storePriceIcon;
    bool openPanel3Request = false;

    // Found or made at run time.
    Handle<Transform> menuSounds;  // MainCameraObject, whose MenuSounds plays the cues
    Handle<ShopControls> sceneController;
    Handle<Transform> shopRoot;
    Handle<Transform> fadeTargetB;
    Handle<Transform> frameA;
    Handle<Transform> frameB;  // may be absent
    Handle<Transform> frameC;
    Handle<Transform> frameD;
    Handle<Transform> previewVehicle;
    int previewFadeState = 0;
    Handle<Transform> touchedItem;
    Handle<ShopItem> selectedItem;
    std::string selectedTitle;
    std::string selectedDescription;
    Handle<Transform> currentPanel;
    bool inputEnabled = false;
    int shopPanelRequest = 0;
    int viewState = kViewIdle;
    float viewStartTime = 0.0f;
    float viewFade = 0.0f;
    float nextSelectTime = 0.0f;
    int storeState = 0;
    float storeStateTime = 0.0f;
    bool productsReceived = false;
    int loadingTextState = 0;
    float loadingTextTime = 0.0f;
    float lastPackTouchTime = 0.0f;
    bool packSyncDone = false;
    int packGroup = 0;
    Handle<Transform> packModel;
    Handle<PulseHighlight> packHighlight;
    int packModelState = 0;
    // A coin-pack purchase asked of the store and not yet answered; started at
    // `storePurchaseTime`, real time in seconds (the store's answer does not follow game time).
    bool storePurchasePending = false;
    float storePurchaseTime = 0.0f;
    static constexpr float kStorePurchaseTimeout = 30.0f;  // real seconds

    // Operations.
    // The coin-pack model follows the selected pack's group (`force`: group 1, on opening the
    // coin-pack panel).
    Routine SyncPreviewGroup(bool force);
    // Replaces the turntable's vehicle with the one of SelectedVehicleIndex.
    Routine ReloadVehiclePreview();
    // coinText := CoinBalance.
    void RefreshCoinText();
    // The pending coin-pack purchase ended (answered or timed out): input back, coin text, undim.
    void EndStorePurchase();
    // After `delay` seconds (0: the next frame), shows the selected item's texts and controls.
    Routine ShowItemGroups(float delay);
    void BuySelectedItem();
    // Trigger-contact message of the selector.
    void SelectTouchedItem(Collider& other);
    // Per-frame message.
    void ShopUpdate();
    Routine ShowShopPanel3();
    Routine ClearShopPanel();
    Routine ShowShopPanel1();
    Routine ShowShopPanel2();
    // Start message.
    Routine ShopStartRoutine();

    // Prices in coins; nullopt where the item is not for sale.
    // An upgrade at `level` (already clamped to 0..5): 250 .. 7500 for 0..4.
    static std::optional<int64_t> UpgradePrice(int level);
    // A consumable by key with `stock` units in stock.
    static std::optional<int64_t> ConsumablePrice(std::string_view key, int64_t stock);
    // ShopGroupKey0..3: the coin pack's group 0..3; nullopt for other keys.
    static std::optional<int> PackGroupOf(std::string_view key);

private:
    // Which of the screen's controls show for the selected item.
    struct Controls {
        bool coinBuy = false, coinPriceIcon = false, coinItem = false, maxLevel = false,
             storePriceIcon = false, selectVehicle = false, storeBuy = false;
    };
    void ApplyControls(const Controls& c);
    void HideMoveControls(bool maxLevelToo);
    Routine ShowPanel(int state, Handle<Transform> target);
    void ViewStep();
    void PanelStep(Transform* panel, float restX, float t);
    void FadeViewTargets(bool leaving);
    void MovePanelX(float dx);

    // A coin purchase: balance, key, cue, save, then the item's new look.
    bool PayAndWrite(int64_t price, std::string_view key, int32_t newValue, bool consumable);
    void BuyUpgrade(ShopItem& item);
    void BuyOrSwitchVehicle(ShopItem& item);
    void BuyConsumable(ShopItem& item);
    void BuyCoinPack(const ShopItem& item);
    void SendToSounds(std::string_view method);
    void SendToFader(std::string_view method);
    bool OnPanel3() const;
    // ShopUpdate steps 10, 11 and 12.
    void PackModelStep();
    void CreatePackModel();
    void StoreRequestStep();
    void LoadingTextStep();

    bool storeAnswer = false;  // can-make-payments, asked in this frame
};

}  // namespace sb
