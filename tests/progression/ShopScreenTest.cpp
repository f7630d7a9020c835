// The shop screen in the shop scene (MenuReturnScene): purchases and prices, what the screen
// shows for the selected item, the panel moves with the intro and the vehicle preview's reload,
// the snap and the centring that pull items to the selector from both sides, the axis scroll,
// the pass-through start on the coin packs, and routines hosted elsewhere outliving the shop.
#include "progression/ShopScreen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "frontend/SceneController.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/TextMesh.h"
#include "progression/ShopControls.h"
#include "progression/ShopLook.h"
#include "shared/Identifiers.h"

namespace sb {
namespace {

using Prefs0 = std::map<std::string, int>;

struct ShopRig {
    std::unique_ptr<Engine> engine = test::MakeEngine(SB_CONTENT_DIR);
    ShopScreen* shop = nullptr;
    int saves = 0;
    std::vector<std::string> sounds;

    explicit ShopRig(const Prefs0& stored = {}, int settleFrames = 70) {
        engine->prefs().SetInt("SoundEnabled", 1);
        engine->prefs().SetInt("SelectedVehicleIndex", 6);
        engine->prefs().SetInt("VehicleOwned06", 1);
        for (const auto& [key, value] : stored)
            engine->prefs().SetInt(key, value);
        engine->prefs().SetSaveListener([this](bool) { ++saves; });
        engine->audio().SetEventHook([this](const VoiceEvent& e) {
            if (e.kind == VoiceEventKind::Started) sounds.push_back(e.clip);
        });
        engine->scene().LoadLevelNow(ids::MenuReturnScene);
        shop = engine->scene().Find(ids::ShopObject)->GetComponent<ShopScreen>();
        Step(settleFrames);  // past the intro
    }
    void Step(int frames) { test::StepFrames(*engine, frames); }
    int Pref(const std::string& key) { return engine->prefs().GetInt(key); }
    ShopItem* Item(const std::string& key) {
        for (ShopItem* item : engine->scene().FindObjectsOfType<ShopItem>())
            if (item->prefKey == key) return item;
        return nullptr;
    }
    // Brings the item's panel in when another is current, then taps the item: the centring
    // pulls it to the selector, where it becomes the selection.
    ShopItem* Select(const std::string& key) {
        ShopItem* item = Item(key);
        if (!item) return nullptr;
        Transform* panel = item->transform().parent();
        if (panel != shop->currentPanel.get()) {
            shop->shopPanelRequest = panel == shop->panel1.get() ? ShopScreen::kRequestPanel1
                                                                 : ShopScreen::kRequestPanel2;
            Step(70);
        }
        shop->touchedItem = &item->transform();
        for (int i = 0; i < 300 && (shop->selectedItem != item ||
                                    std::fabs(item->centreOffset) > ShopScreen::kSnapOffset);
             ++i)
            Step(1);
        shop->touchedItem = nullptr;
        return shop->selectedItem == item ? item : nullptr;
    }
    std::string Text(const Handle<Transform>& t) {
        return t->gameObject().GetComponent<TextMesh>()->text();
    }
    float PanelX(const Handle<Transform>& panel) { return panel->localPosition().x; }
    ShopControls& Controller() {
        return *engine->scene().Find(ids::SceneControllerObject)->GetComponent<ShopControls>();
    }
};

// One purchase: the item of `key` (or the shield's item given `kind` and `key`) with `stored`
// and `balance`, then the balance, the key, the cue and the save that follow.
struct BuyCase {
    const char* key;
    int kind;  // -1: the scene's item for the key
    int stored;
    int balance;
    int balanceAfter;
    int storedAfter;
    const char* sound;  // null: none, and no save
};
constexpr const char* kBuy = "CueMenuPurchase";
constexpr const char* kStock = "CueMenuConsumablePurchase";

// One shop for the whole table (a scene load per case is slow under the sanitizers): each case
// writes its values, then selects its item as a player would.
void CheckPurchases(const std::vector<BuyCase>& cases) {
    ShopRig rig;
    for (const BuyCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " kind " + std::to_string(c.kind) + " stored " +
                     std::to_string(c.stored) + " balance " + std::to_string(c.balance));
        rig.engine->prefs().SetInt(c.key, c.stored);
        rig.engine->prefs().SetInt("CoinBalance", c.balance);
        ShopItem* item = rig.Select(c.kind < 0 ? c.key : "ShieldLevel");
        ASSERT_NE(item, nullptr);
        const int kind = item->kind;
        const std::string key = item->prefKey;
        if (c.kind >= 0) {
            item->kind = c.kind;
            item->prefKey = c.key;
        }
        rig.sounds.clear();
        const int savesBefore = rig.saves;
        rig.shop->BuySelectedItem();
        rig.Step(2);
        EXPECT_EQ(rig.Pref("CoinBalance"), c.balanceAfter);
        EXPECT_EQ(rig.Pref(c.key), c.storedAfter);
        EXPECT_EQ(rig.Pref("SelectedVehicleIndex"), 6) << "buying never switches";
        EXPECT_EQ(rig.saves - savesBefore, c.sound ? 1 : 0);
        EXPECT_EQ(rig.sounds,
                  c.sound ? std::vector<std::string>{c.sound} : std::vector<std::string>{});
        if (c.sound) {
            EXPECT_EQ(rig.Text(rig.shop->coinText), std::to_string(c.balanceAfter));
        }
        item->kind = kind;
        item->prefKey = key;
    }
}

TEST(ShopScreen, BuySelectedItemForUpgradesConsumablesAndKeysNotForSale) {
    CheckPurchases({
        {"ShieldLevel", -1, 2, 2500, 0, 3, kBuy},        // exactly the price
        {"ShieldLevel", -1, 2, 2499, 2499, 2, nullptr},  // one coin short
        {"ShieldLevel", -1, 0, 250, 0, 1, kBuy},
        {"ShieldLevel", -1, 4, 7500, 0, 5, kBuy},
        {"ShieldLevel", -1, 5, 99999, 99999, 5, nullptr},  // at the top
        {"ShieldLevel", -1, 7, 99999, 99999, 7, nullptr},  // read as 5
        {"ShieldLevel", -1, -1, 250, 0, 1, kBuy},          // read as 0
        {"SecondChanceCount", -1, 0, 1000, 0, 1, kStock},
        {"SecondChanceCount", -1, 3, 2500, 0, 4, kStock},
        {"SecondChanceCount", -1, 3, 2499, 2499, 3, nullptr},
        // A price past the 32-bit range is out of reach of the largest balance.
        {"SecondChanceCount", -1, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, nullptr},
        {"ShortBoostCount", -1, 0, 2500, 0, 1, kStock},
        {"LongBoostCount", -1, 2, 5000, 0, 3, kStock},
        // Keys that are not for sale under the item's kind: nothing, however rich.
        {"CoinBalanceBogus", ShopItem::kUpgrade, 0, 99999, 99999, 0, nullptr},
        {"CoinBalanceBogus", ShopItem::kConsumable, 0, 99999, 99999, 0, nullptr},
        {"CoinBalanceBogus", ShopItem::kVehicle, 0, 99999, 99999, 0, nullptr},
        {"ShopGroupKey1", ShopItem::kCoinPack, 0, 99999, 99999, 0, nullptr},
        {"ShieldLevel", 9, 0, 99999, 99999, 0, nullptr},
    });
}

TEST(ShopScreen, BuySelectedItemForVehicles) {
    CheckPurchases({
        {"VehicleOwned07", -1, 0, 10000, 0, 1, kBuy},
        {"VehicleOwned07", -1, 0, 9999, 9999, 0, nullptr},
        {"VehicleOwned02", -1, 0, 25000, 0, 1, kBuy},
    });
}

TEST(ShopScreen, AnOwnedVehicleIsSwitchedToWithoutCoinsAtMostOnceInTwoSeconds) {
    ShopRig rig({{"VehicleOwned07", 1}, {"VehicleOwned08", 1}, {"CoinBalance", 500}});
    ASSERT_NE(rig.Select("VehicleOwned07"), nullptr);
    const int savesBefore = rig.saves;
    rig.sounds.clear();
    rig.shop->BuySelectedItem();
    EXPECT_EQ(rig.Pref("SelectedVehicleIndex"), 7);
    const float firstSwitch = rig.engine->time().time();
    ASSERT_NE(rig.Select("VehicleOwned08"), nullptr);
    ASSERT_LT(rig.engine->time().time(), firstSwitch + ShopScreen::kSwitchWait);
    rig.shop->BuySelectedItem();  // within 2 s: ignored
    EXPECT_EQ(rig.Pref("SelectedVehicleIndex"), 7);
    while (rig.engine->time().time() <= firstSwitch + ShopScreen::kSwitchWait)
        rig.Step(1);
    rig.shop->BuySelectedItem();  // past 2 s: taken
    EXPECT_EQ(rig.Pref("SelectedVehicleIndex"), 8);
    EXPECT_EQ(rig.Pref("CoinBalance"), 500);
    EXPECT_EQ(rig.saves, savesBefore) << "a switch is written, not saved";
    for (const std::string& clip : rig.sounds)
        EXPECT_EQ(clip, "CueMenuSelect") << "a switch plays no purchase cue";
    // The reload: 0.5 s later the chosen model stands on the turned turntable.
    rig.Step(32);
    ASSERT_TRUE(rig.shop->previewVehicle);
    EXPECT_EQ(rig.shop->previewVehicle->parent()->gameObject().name, "VehiclePrefab08");
    const Vector3 e = rig.shop->turntable->localEulerAngles();
    EXPECT_NEAR(e.x, 19.0f, 1e-3f);
    EXPECT_NEAR(e.y, 143.0f, 1e-3f);
    EXPECT_NEAR(e.z, 347.0f, 1e-3f);
    rig.Step(120);
    EXPECT_EQ(rig.shop->previewFadeState, 0);
    EXPECT_EQ(ShopLook::GetFloat(rig.shop->previewVehicle.get(), ids::FloatPropertyA, 0), 1.0f);
}

TEST(ShopScreen, TheSelectedItemShowsItsPriceControlsAndDescription) {
    struct Case {
        const char* key;
        int stored;
        const char* price;
        bool buy, select, maxMark;
        const char* description;  // null: the item's description0
    };
    const Case cases[] = {
        {"ShieldLevel", 0, "250", true, false, false, nullptr},
        {"ShieldLevel", 4, "7500", true, false, false, "4"},
        {"ShieldLevel", 5, " ", true, false, true, "4"},
        {"ShieldLevel", 7, " ", true, false, true, "4"},
        {"SecondChanceCount", 3, "2500", true, false, false, nullptr},
        {"LongBoostCount", 0, "5000", true, false, false, nullptr},
        {"VehicleOwned07", 0, "10000", true, false, false, nullptr},
        {"VehicleOwned06", 0, " ", true, false, false, nullptr},  // the starting vehicle
        {"VehicleOwned07", 1, " ", false, true, false, nullptr},
    };
    ShopRig rig;  // one shop for the table; each case writes its value and selects its item
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
        rig.engine->prefs().SetInt(c.key, c.stored);
        ShopItem* item = rig.Select(c.key);
        ASSERT_NE(item, nullptr);
        item->RefreshItemState();
        rig.shop->selectedTitle = item->title;
        rig.shop->selectedDescription = item->description0;
        rig.shop->StartCoroutine(rig.shop->ShowItemGroups(0.0f));
        rig.Step(1);
        EXPECT_EQ(rig.Text(rig.shop->priceText), c.price);
        EXPECT_EQ(ShopLook::Shown(rig.shop->coinBuyButton.get()), c.buy);
        EXPECT_EQ(ShopLook::Shown(rig.shop->coinPriceIcon.get()), c.buy);
        EXPECT_EQ(ShopLook::Shown(rig.shop->selectVehicleButton.get()), c.select);
        EXPECT_EQ(ShopLook::Shown(rig.shop->maxLevelMark.get()), c.maxMark);
        EXPECT_TRUE(ShopLook::Shown(rig.shop->coinItemButton.get()));
        EXPECT_FALSE(ShopLook::Shown(rig.shop->storeBuyButton.get()));
        EXPECT_FALSE(ShopLook::Shown(rig.shop->storePriceIcon.get()));
        EXPECT_EQ(rig.Text(rig.shop->titleText), item->title);
        const std::string expected = c.description ? item->description4 : item->description0;
        EXPECT_EQ(rig.Text(rig.shop->descriptionText), expected);
    }
}

TEST(ShopScreen, TheIntroThenPanelMovesRestAndOnlyLeavingTheCoinPacksReloadsTheVehicle) {
    ShopRig rig({}, 0);
    rig.Step(1);
    EXPECT_EQ(rig.shop->viewState, ShopScreen::kViewIntro);
    EXPECT_FALSE(rig.shop->inputEnabled);
    rig.Step(60);  // 1.0 s
    EXPECT_EQ(rig.shop->viewState, ShopScreen::kViewIdle);
    EXPECT_TRUE(rig.shop->inputEnabled);
    EXPECT_FLOAT_EQ(rig.shop->frameD->localPosition().y, -1.217f);
    EXPECT_FLOAT_EQ(rig.shop->viewFade, 1.0f);
    Transform* firstPreview = rig.shop->previewVehicle.get();
    ASSERT_NE(firstPreview, nullptr);

    // To the second panel: input off while it moves, the panels near their rest after 1 s.
    rig.shop->shopPanelRequest = ShopScreen::kRequestPanel2;
    rig.Step(2);
    EXPECT_EQ(rig.shop->viewState, ShopScreen::kViewToPanel2);
    EXPECT_FALSE(rig.shop->inputEnabled);
    rig.Step(60);
    EXPECT_EQ(rig.shop->viewState, ShopScreen::kViewIdle);
    EXPECT_EQ(rig.shop->currentPanel, rig.shop->panel2);
    EXPECT_NEAR(rig.PanelX(rig.shop->panel1), -4.7f, 0.05f);
    EXPECT_NEAR(rig.PanelX(rig.shop->panel3), 4.7f, 0.05f);
    EXPECT_EQ(rig.shop->previewVehicle.get(), firstPreview) << "no reload between panels 1 and 2";
    EXPECT_EQ(rig.shop->selectedItem->kind, ShopItem::kVehicle);

    // The coin packs: the vehicle fades out and goes; the controller drags the third panel.
    rig.Controller().RefreshShopView();
    rig.Step(125);
    EXPECT_EQ(rig.shop->viewState, ShopScreen::kViewIdle);
    EXPECT_EQ(rig.shop->currentPanel, rig.shop->panel3);
    EXPECT_NEAR(rig.PanelX(rig.shop->panel3), 0.0f, 0.2f) << "the move ends before its rest";
    EXPECT_FALSE(rig.shop->previewVehicle);
    EXPECT_FALSE(ShopLook::Shown(rig.shop->coinBuyButton.get()));

    // Back to the first panel: the coin pack's model fades out first (0.5 s), then the vehicle
    // comes back.
    rig.shop->shopPanelRequest = ShopScreen::kRequestPanel1;
    rig.Step(30 + 35);
    ASSERT_TRUE(rig.shop->previewVehicle);
    EXPECT_EQ(rig.shop->previewFadeState, 1);
    rig.Step(30);
    EXPECT_EQ(rig.shop->currentPanel, rig.shop->panel1);
    EXPECT_NEAR(rig.PanelX(rig.shop->panel1), 0.0f, 0.05f);
}

TEST(ShopScreen, SnapAndCentringPullItemsToTheSelectorFromBothSides) {
    ShopRig rig;
    Transform& panel = *rig.shop->panel1;
    ASSERT_EQ(rig.shop->selectedItem->prefKey, "ShieldLevel");
    const float rest = panel.localPosition().x;
    for (float nudge : {0.05f, -0.05f}) {
        SCOPED_TRACE(nudge);
        panel.Translate(Vector3(nudge, 0, 0));
        rig.Step(1);
        const float offset = rig.shop->selectedItem->centreOffset;
        EXPECT_GT(offset * nudge, 0.0f) << "right of the selector positive, left negative";
        ASSERT_GT(std::fabs(offset), ShopScreen::kSnapOffset);
        const float before = panel.localPosition().x;
        rig.Step(1);
        EXPECT_NEAR(panel.localPosition().x - before, -0.00026f * offset, 1e-5f);
        rig.Step(300);
        EXPECT_LE(std::fabs(rig.shop->selectedItem->centreOffset), ShopScreen::kSnapOffset);
        EXPECT_NEAR(panel.localPosition().x, rest, 0.01f);
        const float settled = panel.localPosition().x;
        rig.Step(5);
        EXPECT_EQ(panel.localPosition().x, settled) << "within 1.5 the item is left alone";
        EXPECT_EQ(rig.shop->selectedItem->prefKey, "ShieldLevel");
    }
    // While a touch that began on the carousel is in progress nothing pulls.
    auto* controller =
        rig.engine->scene().Find(ids::SceneControllerObject)->GetComponent<SceneController>();
    controller->carouselTouched = true;
    panel.Translate(Vector3(0.05f, 0, 0));
    const float held = panel.localPosition().x;
    rig.Step(5);
    EXPECT_EQ(panel.localPosition().x, held);
    controller->carouselTouched = false;
    // A tapped item is centred and becomes the selection as it passes the selector.
    rig.shop->touchedItem = &rig.Item("MagnetLevel")->transform();
    rig.Step(120);
    EXPECT_EQ(rig.shop->selectedItem->prefKey, "MagnetLevel");
    EXPECT_NEAR(rig.Item("MagnetLevel")->centreOffset, 0.0f, 1.0f);
    EXPECT_EQ(rig.Text(rig.shop->titleText), "Magnet");
}

TEST(ShopScreen, TheAxisScrollsTheCurrentPanelOnlyWithInputOn) {
    ShopRig rig;
    Transform& panel = *rig.shop->panel1;
    rig.engine->input().SetKeyState("Right", true);
    rig.shop->inputEnabled = false;
    const float x0 = panel.localPosition().x;
    rig.Step(3);
    EXPECT_EQ(panel.localPosition().x, x0);
    rig.shop->inputEnabled = true;
    const float x1 = panel.localPosition().x;
    rig.Step(1);
    const float axis = rig.engine->input().GetAxis(ids::InputAxisName);
    ASSERT_GT(axis, 0.0f);
    EXPECT_NEAR(panel.localPosition().x - x1, axis * 0.03f, 1e-5f);
}

TEST(ShopScreen, ThePassThroughStartOpensTheCoinPacksWithoutAVehicleAndClearsTheFlag) {
    ShopRig rig({{"ShopPassThroughFlag", 1}}, 0);
    rig.Step(1);
    EXPECT_EQ(rig.Pref("ShopPassThroughFlag"), 0);
    EXPECT_GE(rig.saves, 1);
    rig.Step(130);
    EXPECT_EQ(rig.shop->currentPanel, rig.shop->panel3);
    EXPECT_TRUE(rig.shop->inputEnabled);
    EXPECT_EQ(rig.shop->viewState, ShopScreen::kViewIdle);
    EXPECT_FALSE(rig.shop->previewVehicle);
    // The disc and, once the move has ended, the middle coin pack's model; no vehicle.
    EXPECT_EQ(rig.shop->turntable->childCount(), rig.shop->packModel ? 2 : 1);
}

TEST(ShopScreen, RoutinesHostedElsewhereEndQuietlyOnceTheShopIsGone) {
    ShopRig rig;
    Behaviour& controller = rig.Controller();
    controller.StartCoroutine(rig.shop->ShowShopPanel3());
    controller.StartCoroutine(rig.shop->ShowItemGroups(0.5f));
    rig.engine->scene().Destroy(&rig.shop->shopRoot->gameObject());
    rig.Step(150);
    EXPECT_EQ(rig.engine->scene().Find(ids::ShopObject), nullptr);
}

}  // namespace
}  // namespace sb
