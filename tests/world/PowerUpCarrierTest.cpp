// The power-up carrier's look and facing, and the pickup magnet's pull, spin and sound.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "shared/Identifiers.h"
#include "shared/PrefKeys.h"
#include "world/PickupMagnet.h"
#include "world/PowerUpCarrier.h"

namespace sb {
namespace {

using test::kFrame;

// Types 1 to 4 select one of the four textures, and the values 0 and 5 on either side of that
// range leave the prefab's texture in place.
TEST(PowerUpCarrierTest, ShowsTheTextureOfItsTypeAndFacesTheCamera) {
    for (int type : {0, 1, 2, 3, 4, 5}) {
        SCOPED_TRACE(type);
        auto engine = test::MakeEngine();
        GameObject& camera = engine->scene().CreateObject(std::string(ids::MainCameraObject));
        camera.transform().setPosition({-10.0f, 3.0f, 0.0f});
        GameObject& object = engine->scene().CreateObject("PowerUpCarrierChild");
        object.transform().setPosition({20.0f, -1.5f, 3.0f});
        auto* renderer = object.AddComponent<MeshRenderer>();
        auto* carrier = object.AddComponent<PowerUpCarrier>();
        // Read before the first frame, while the renderer still shows what it was created with.
        // The out-of-range types are compared with this pointer.
        const std::shared_ptr<Texture> prefabTexture = renderer->material()->GetTexture("_MainTex");
        // The four textures share a name and a size on purpose of no check below: they are
        // compared by pointer, so each one still counts as different.
        carrier->speedTexture = std::make_shared<Texture>("T", 1, 1);
        carrier->shieldTexture = std::make_shared<Texture>("T", 1, 1);
        carrier->magnetTexture = std::make_shared<Texture>("T", 1, 1);
        carrier->coinBonusTexture = std::make_shared<Texture>("T", 1, 1);
        // Set before the first frame, because the carrier applies its texture during that frame.
        carrier->powerUpType = type;
        engine->Step(kFrame);

        const std::shared_ptr<Texture> shown = renderer->material()->GetTexture("_MainTex");
        EXPECT_EQ(shown, type >= 1 && type <= 4 ? carrier->TextureForType(type) : prefabTexture);
        // The face (the plane's +y) points at the camera.
        const Vector3 toCamera =
            (camera.transform().position() - object.transform().position()).normalized();
        // A dot product above 0.999 allows an error of about 2.5 degrees between the face and the
        // camera.
        EXPECT_GT(Vector3::Dot(object.transform().up(), toCamera), 0.999f);
    }
}

class PickupMagnetTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = test::MakeEngine();
        GameObject& object = engine->scene().CreateObject("PickupMagnet");
        source = object.AddComponent<AudioSource>();
        // The source starts disabled, so finding it enabled later shows that the magnet switched
        // it on.
        source->setEnabled(false);
        source->setClip(std::make_shared<AudioClip>("Loop", AudioClip::kDefaultSampleRate, 1,
                                                    std::vector<float>(4410, 0.1f)));
        magnet = object.AddComponent<PickupMagnet>();
        // The parts hang below the magnet's object, which is why the spin test reads their local
        // angles.
        for (Handle<Transform>* part : {&magnet->spinPartA, &magnet->spinPartB, &magnet->spinPartC})
            *part = &engine->scene().CreateObject("Part", &object.transform()).transform();
    }

    // A pickup-shaped object at `position` with its look on a child, as in the pickup prefabs.
    Collider& Pickup(const Vector3& position, std::string tag = std::string(ids::PickupTag)) {
        // The renderer sits on a child, so hiding a pickup has to reach below its root. Shown
        // searches the same way and reports the renderer's state, and the pickup object itself
        // remains.
        GameObject& object = engine->scene().CreateObject("PickupName1A");
        object.tag = std::move(tag);
        object.transform().setPosition(position);
        engine->scene().CreateObject("Visual", &object.transform()).AddComponent<MeshRenderer>();
        auto* collider = object.AddComponent<BoxCollider>();
        collider->setIsTrigger(true);
        return *collider;
    }
    static bool Shown(Collider& pickup) {
        return pickup.gameObject().GetComponentInChildren<Renderer>()->enabled();
    }

    std::unique_ptr<Engine> engine;
    AudioSource* source = nullptr;
    PickupMagnet* magnet = nullptr;
};

// The factor falls from 3 at distance 0 to 0.1 at a squared distance of 250. Halfway, at 125, it
// is (3 + 0.1) / 2 = 1.55, and beyond 250 it stays at 0.1 instead of turning negative.
TEST_F(PickupMagnetTest, PullFallsLinearlyInTheSquaredDistance) {
    struct Case {
        float squared;
        float factor;
    };
    for (Case c : {Case{0.0f, 3.0f}, Case{125.0f, 1.55f}, Case{250.0f, 0.1f}, Case{900.0f, 0.1f}})
        EXPECT_NEAR(PickupMagnet::PullFactorAt(c.squared), c.factor, 1e-5f) << c.squared;
}

TEST_F(PickupMagnetTest, PullsPickupsOnlyAndHidesThoseThatComeClose) {
    // Runs the magnet's first frame before the direct calls. Each object below then gets exactly
    // one pull.
    engine->Step(kFrame);
    // The start at 3.3 lies just outside the hiding distance, whose square is 10, so the pickup is
    // hidden because of the movement of this one pull.
    Collider& near = Pickup({0.0f, 0.0f, 3.3f});  // squared 10.89: pulled inside 10
    // The factor here is 3 - 2.9 * 225 / 250 = 0.39, so the pickup moves by less than 0.1 and
    // stays visible.
    Collider& far = Pickup({0.0f, 0.0f, 15.0f});  // squared 225: a slow pull
    // At a squared distance of 4 the coin is well inside the hiding range. It stays put and
    // visible because of its tag alone.
    Collider& coin = Pickup({0.0f, 0.0f, 2.0f}, std::string(ids::CoinTag));
    magnet->MagnetPull(near);
    magnet->MagnetPull(far);
    magnet->MagnetPull(coin);

    EXPECT_LT(near.transform().position().z, 3.0f);
    EXPECT_FALSE(Shown(near));
    EXPECT_LT(far.transform().position().z, 15.0f);
    EXPECT_GT(far.transform().position().z, 14.9f);
    EXPECT_TRUE(Shown(far));
    EXPECT_FLOAT_EQ(coin.transform().position().z, 2.0f);
    EXPECT_TRUE(Shown(coin));
}

TEST_F(PickupMagnetTest, SpinsThreePartsAt200DegreesPerSecond) {
    engine->Step(kFrame);
    // The angles are sampled after the first frame, and the 60 frames that follow make up the
    // second being measured.
    const float a0 = magnet->spinPartA->localEulerAngles().y;
    const float b0 = magnet->spinPartB->localEulerAngles().y;
    for (int i = 0; i < 60; ++i)
        engine->Step(kFrame);
    // 40 ticks a second, 5 degrees each (within one tick of the frame boundary).
    const float turned = Mathf::Repeat(magnet->spinPartA->localEulerAngles().y - a0, 360.0f);
    EXPECT_NEAR(turned, 200.0f, 5.0f + 1e-3f);
    // Part B turns against part A by the same amount, so adding A's turn to B's difference comes
    // back to 0 modulo 360.
    EXPECT_NEAR(Mathf::Repeat(magnet->spinPartB->localEulerAngles().y - b0 + turned, 360.0f), 0.0f,
                1e-2f);
}

TEST_F(PickupMagnetTest, SoundFollowsTheSettingWithinHalfASecond) {
    engine->Step(kFrame);  // SoundEnabled absent: silent
    EXPECT_FALSE(source->enabled());

    engine->prefs().SetInt(keys::SoundEnabled.name, 1);
    // 31 frames are slightly more than half a second, enough for the magnet to notice the changed
    // setting once.
    for (int i = 0; i < 31; ++i)
        engine->Step(kFrame);
    EXPECT_TRUE(source->enabled());
    // The source must be looping as well as enabled, and it must actually play: enabling alone is
    // not taken as proof of sound.
    EXPECT_TRUE(source->loop());
    EXPECT_TRUE(source->isPlaying());

    engine->prefs().SetInt(keys::SoundEnabled.name, 0);
    for (int i = 0; i < 31; ++i)
        engine->Step(kFrame);
    EXPECT_FALSE(source->enabled());
}

}  // namespace
}  // namespace sb
