// The shop's coin-pack panel in the shop scene (MenuReturnScene): opening it shows the middle
// pack's store texts and creates its model once the move has ended; the model follows the
// selection 0.5 s after the last contact, fading the old one out and the new one in; the store
// request's states (products, a store that cannot take payments, no answer within 4 s) with the
// loading text cycling in the title until the products are shown.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/TextMesh.h"
#include "platform/services/PurchaseStore.h"
#include "platform/services/Services.h"
#include "progression/CoinPacks.h"
#include "progression/ShopControls.h"
#include "progression/ShopLook.h"
#include "progression/ShopScreen.h"
#include "shared/Identifiers.h"

namespace sb {
namespace {

// The shop scene past its intro, its coin-pack panel opened by the shop's own panel request.
struct CoinPanelRig {
    std::unique_ptr<Engine> engine = test::MakeEngine(SB_CONTENT_DIR);
    ShopScreen* shop = nullptr;
    std::vector<std::string> logLines;

    CoinPanelRig() {
        engine->prefs().SetInt("SelectedVehicleIndex", 6);
        engine->prefs().SetInt("VehicleOwned06", 1);
        engine->log().AddSink(
            [this](LogLevel, std::string_view line) { logLines.emplace_back(line); });
        engine->scene().LoadLevelNow(ids::MenuReturnScene);
        shop = engine->scene().Find(ids::ShopObject)->GetComponent<ShopScreen>();
        Step(70);
    }
    void Step(int frames) { test::StepFrames(*engine, frames); }
    void OpenPanel() {
        engine->scene()
            .Find(ids::SceneControllerObject)
            ->GetComponent<ShopControls>()
            ->RefreshShopView();
    }
    ShopItem& Pack(int group) {
        return *engine->scene()
                    .Find(ids::ShopObject)
                    ->transform()
                    .parent()
                    ->FindDeep("CoinPackSlot" + std::to_string(group))
                    ->Find(ids::CompareTextA)
                    ->gameObject()
                    .GetComponent<ShopItem>();
    }
    std::string Text(const Handle<Transform>& t) {
        return t->gameObject().GetComponent<TextMesh>()->text();
    }
    std::string ModelName() { return shop->packModel ? shop->packModel->gameObject().name : ""; }
};

TEST(ShopCoinPackPanel, OpeningShowsTheMiddlePacksStoreTextsAndItsModelAfterTheMove) {
    CoinPanelRig rig;
    EXPECT_EQ(rig.shop->productIds, CoinPacks::Ids()) << "the one product table, not scene data";
    ASSERT_TRUE(rig.shop->productsReceived) << "the relay's request at start was answered";
    rig.OpenPanel();
    rig.Step(1);
    EXPECT_EQ(rig.shop->storeState, ShopScreen::kStoreIdle) << "products came: no request";
    EXPECT_EQ(rig.shop->loadingTextState, 0);
    // While the panel moves (2 s) no model is made.
    for (int frame = 0; frame < 115; ++frame) {
        rig.Step(1);
        ASSERT_FALSE(rig.shop->packModel) << "frame " << frame;
    }
    rig.Step(10);
    EXPECT_EQ(rig.shop->viewState, ShopScreen::kViewIdle);
    ASSERT_EQ(rig.shop->selectedItem.get(), &rig.Pack(1));
    EXPECT_EQ(rig.Text(rig.shop->titleText), "25,000 Coins");
    EXPECT_EQ(rig.Text(rig.shop->priceText), "$4.99");
    EXPECT_TRUE(ShopLook::Shown(rig.shop->storeBuyButton.get()));
    EXPECT_TRUE(ShopLook::Shown(rig.shop->storePriceIcon.get()));
    EXPECT_FALSE(ShopLook::Shown(rig.shop->coinBuyButton.get()));

    ASSERT_EQ(rig.ModelName(), "CoinPackModel1");
    Transform& model = *rig.shop->packModel;
    EXPECT_EQ(model.parent(), rig.shop->turntable.get());
    EXPECT_NEAR(model.localScale().x, 3.0f, 1e-5f);
    EXPECT_NEAR(model.localPosition().y, 0.55f, 1e-5f);
    const Vector3 table = rig.shop->turntable->localEulerAngles();
    EXPECT_NEAR(table.x, 24.0f, 1e-3f);
    EXPECT_NEAR(table.y, 142.0f, 1e-3f);
    EXPECT_NEAR(table.z, 342.0f, 1e-3f);
    // It fades in until its level passes 0.98, then stands at exactly 1.
    ASSERT_TRUE(rig.shop->packHighlight);
    float last = rig.shop->packHighlight->level;
    while (rig.shop->packModelState == ShopScreen::kPackFadingIn) {
        rig.Step(1);
        EXPECT_GE(rig.shop->packHighlight->level, last);
        last = rig.shop->packHighlight->level;
    }
    EXPECT_EQ(rig.shop->packModelState, ShopScreen::kPackIdle);
    EXPECT_EQ(rig.shop->packHighlight->level, 1.0f);
    // A fixed turn per frame, so its speed follows the frame rate.
    const float yaw = model.localEulerAngles().y;
    rig.Step(1);
    EXPECT_NEAR(std::remainder(model.localEulerAngles().y - yaw, 360.0f), 0.25f, 1e-3f);
}

TEST(ShopCoinPackPanel, TheModelFollowsTheSelectionHalfASecondAfterTheLastContact) {
    CoinPanelRig rig;
    rig.OpenPanel();
    rig.Step(200);
    ASSERT_EQ(rig.ModelName(), "CoinPackModel1");
    // Only the contacts below reach the shop: the selector's trigger is off.
    rig.shop->GetComponent<Collider>()->setEnabled(false);
    struct Contact {
        int group;
        int framesAfter;
    };
    struct Case {
        const char* name;
        std::vector<Contact> contacts;
        const char* model;  // after the contacts' last frame
        bool replaced;
    };
    const Case cases[] = {
        {"the group already shown", {{1, 45}}, "CoinPackModel1", false},
        {"a pack passed in under 0.5 s", {{3, 20}, {1, 45}}, "CoinPackModel1", false},
        {"another pack, resting", {{3, 100}}, "CoinPackModel3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool gone = false;  // the model was gone in some frame
        for (const Contact& contact : c.contacts) {
            rig.shop->SelectTouchedItem(*rig.Pack(contact.group).GetComponent<Collider>());
            for (int frame = 0; frame < contact.framesAfter; ++frame) {
                rig.Step(1);
                gone = gone || !rig.shop->packModel;
            }
        }
        EXPECT_EQ(rig.ModelName(), c.model);
        EXPECT_EQ(gone, c.replaced);
    }
    // The replacement: the old model fades out and goes, the new one fades in to 1.
    rig.shop->SelectTouchedItem(*rig.Pack(0).GetComponent<Collider>());
    rig.Step(31);
    EXPECT_EQ(rig.shop->packModelState, ShopScreen::kPackFadingOut);
    const float fading = rig.shop->packHighlight->level;
    EXPECT_LT(fading, 1.0f);
    rig.Step(1);
    EXPECT_LT(rig.shop->packHighlight->level, fading);
    rig.Step(90);
    EXPECT_EQ(rig.ModelName(), "CoinPackModel0");
    EXPECT_EQ(rig.shop->packHighlight->level, 1.0f);
    EXPECT_EQ(rig.shop->turntable->childCount(), 2) << "the disc and one model";
    // Leaving for the first panel fades the model out before the move; none comes back.
    rig.shop->shopPanelRequest = ShopScreen::kRequestPanel1;
    rig.Step(150);
    EXPECT_FALSE(rig.shop->packModel);
    EXPECT_EQ(rig.shop->packModelState, ShopScreen::kPackIdle);
}

// The request's states when the products were not there on opening: each case opens the panel,
// then looks at the state 3.9 s and 4.1 s after the request (the store's 4 s wait), and at the
// title and the log afterwards.
TEST(ShopCoinPackPanel, TheStoreRequestWaitsFourSecondsAndTheLoadingTextCycles) {
    struct Case {
        const char* name;
        bool canPay;
        std::vector<std::string> ids;
        int stateBefore;  // at 3.9 s
        bool received;    // products shown in the end
        bool timeoutLine;
    };
    const Case cases[] = {
        {"the products arrive", true, CoinPacks::Ids(), ShopScreen::kStoreIdle, true, false},
        {"the store cannot take payments", false, CoinPacks::Ids(), ShopScreen::kStoreAsked, false,
         false},
        {"no answer", true, {"NoSuchPack"}, ShopScreen::kStoreRequested, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoinPanelRig rig;
        rig.engine->services().purchaseStore().SetCanMakePayments(c.canPay);
        rig.shop->productIds = c.ids;
        rig.shop->productsReceived = false;
        rig.OpenPanel();
        rig.Step(1);
        const float asked = rig.engine->time().time();
        EXPECT_NE(rig.shop->storeState, ShopScreen::kStoreAsk);
        // The loading text: "Loading" .. "Loading..." every 0.3 s, then over again.
        std::vector<std::string> titles{rig.Text(rig.shop->titleText)};
        EXPECT_EQ(titles.front(), ids::LoadingText1);
        EXPECT_NEAR(rig.shop->titleText->localPosition().z, 0.5978f, 1e-5f);
        EXPECT_EQ(rig.Text(rig.shop->priceText), ids::WordSeparator);
        EXPECT_FALSE(ShopLook::Shown(rig.shop->storePriceIcon.get()));
        if (!c.received) {
            for (int frame = 0; frame < 90; ++frame) {
                rig.Step(1);
                if (rig.Text(rig.shop->titleText) != titles.back())
                    titles.push_back(rig.Text(rig.shop->titleText));
            }
            std::vector<std::string> cycle;
            for (int i : {0, 1, 2, 3, 0})
                cycle.emplace_back(ids::LoadingTexts[i]);
            EXPECT_EQ(titles, cycle);
        }
        while (rig.engine->time().time() < asked + 3.9f)
            rig.Step(1);
        EXPECT_EQ(rig.shop->storeState, c.stateBefore);
        rig.Step(12);
        EXPECT_EQ(rig.shop->storeState, ShopScreen::kStoreIdle);
        EXPECT_EQ(rig.shop->productsReceived, c.received);
        const std::string title = rig.Text(rig.shop->titleText);
        if (c.received) {
            EXPECT_EQ(title, "25,000 Coins");
            EXPECT_EQ(rig.shop->loadingTextState, 0);
            EXPECT_NEAR(rig.shop->titleText->localPosition().z, 0.1909f, 1e-5f);
        } else {
            EXPECT_EQ(title.rfind(ids::LoadingText1, 0), 0u) << "still cycling: " << title;
        }
        int timeouts = 0;
        for (const std::string& line : rig.logLines)
            if (line.rfind(ids::StoreTimeoutLogText, 0) == 0) ++timeouts;
        EXPECT_EQ(timeouts, c.timeoutLine ? 1 : 0);
    }
}

}  // namespace
}  // namespace sb
