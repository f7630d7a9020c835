// The sprite sheet's cells, the looper's speeds and removal, the spinner and the billboard.
#include <gtest/gtest.h>

#include "FixedMotion.h"
#include "TestEngine.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationState.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "shared/Identifiers.h"
#include "world/AnimationLooper.h"
#include "world/CameraBillboard.h"
#include "world/RunDirector.h"
#include "world/Spinner.h"
#include "world/SpriteSheetAnimator.h"

namespace sb {
namespace {

using test::kFrame;

TEST(SpriteSheetAnimatorTest, CellsRunAlongTheTopRowThenDownward) {
    struct Case {
        int columns, rows;
        float time;
        Vector2 offset, scale;
    };
    // The cell advances ten times a second and wraps at columns × rows: 2.35 s gives cell 23, and
    // 2.45 s gives 24, which is 0 again. The v offset counts from the bottom, so in a 4 × 2 sheet
    // cell 1 in the top row has 0.5, and cell 5, one row down in the same column, has 0.
    const Case cases[] = {
        {24, 1, 2.35f, {23.0f / 24.0f, 0.0f}, {1.0f / 24.0f, 1.0f}},  // cell 23
        {24, 1, 2.45f, {0.0f, 0.0f}, {1.0f / 24.0f, 1.0f}},           // cell 24 = 0
        {4, 2, 0.5f, {0.25f, 0.0f}, {0.25f, 0.5f}},                   // cell 5
        {4, 2, 0.1f, {0.25f, 0.5f}, {0.25f, 0.5f}},                   // cell 1
        {0, -3, 7.3f, {0.0f, 0.0f}, {1.0f, 1.0f}},                    // counts as 1 × 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << "x" << c.rows << " at " << c.time);
        // Made without an object or engine, as CellAt() needs only the grid fields and the time
        // passed in.
        SpriteSheetAnimator sheet;
        sheet.columns = c.columns;
        sheet.rows = c.rows;
        const SpriteSheetAnimator::Cell cell = sheet.CellAt(c.time);
        EXPECT_NEAR(cell.offset.x, c.offset.x, 1e-6f);
        EXPECT_NEAR(cell.offset.y, c.offset.y, 1e-6f);
        EXPECT_NEAR(cell.scale.x, c.scale.x, 1e-6f);
        EXPECT_NEAR(cell.scale.y, c.scale.y, 1e-6f);
    }
}

TEST(SpriteSheetAnimatorTest, WritesTheCellToItsOwnMaterial) {
    auto engine = test::MakeEngine();
    GameObject& sign = engine->scene().CreateObject("Sign");
    auto* renderer = sign.AddComponent<MeshRenderer>();
    auto* sheet = sign.AddComponent<SpriteSheetAnimator>();
    test::StepFrames(*engine, 20);
    // The engine's time is still that of the last frame, so the same call gives the cell the
    // component wrote, and the comparisons can be exact.
    const SpriteSheetAnimator::Cell cell = sheet->CellAt(engine->time().time());
    EXPECT_EQ(renderer->material()->GetTextureOffset(ids::TexturePropertyA), cell.offset);
    EXPECT_EQ(renderer->material()->GetTextureScale(ids::TexturePropertyA), cell.scale);
}

// The looper may remove itself while a test runs, so its pointer is usable only until then. The
// object and its Animation outlive it.
struct LooperScene {
    std::unique_ptr<Engine> engine = test::MakeEngine();
    Animation* animation = nullptr;
    AnimationLooper* looper = nullptr;
    GameObject* object = nullptr;

    LooperScene() {
        object = &engine->scene().CreateObject("Flag");
        animation = object->AddComponent<Animation>();
        // The clip starts with WrapMode::Once, so a later WrapMode::Loop can only come from the
        // looper.
        animation->setClip(
            std::make_shared<AnimationClip>(std::string(ids::LoopedClip), 1.0f, WrapMode::Once));
        looper = object->AddComponent<AnimationLooper>();
    }
    // Optional, and to be called before the first frame. A test that leaves it out runs the looper
    // without a director.
    void Director(int deviceClass) {
        auto* director = engine->scene()
                             .CreateObject(std::string(ids::DirectorObject))
                             .AddComponent<RunDirector>();
        director->setEnabled(false);
        director->deviceClass = deviceClass;
    }
    // Looks the clip's state up anew on each call and expects the clip to be present.
    AnimationState& Clip() const { return *animation->State(ids::LoopedClip); }
};

TEST(AnimationLooperTest, AFixedSpeedLooperSetsTheClipAndRemovesItself) {
    struct Case {
        int deviceClass;  // -1: no DirectorObject
        bool animationOn;
    };
    // Device class 1 switches the whole Animation off, so its clip is not checked further. Classes
    // 0 and 2, and a missing director, all leave it running at a tenth of its speed.
    for (const Case c : {Case{0, true}, Case{2, true}, Case{-1, true}, Case{1, false}}) {
        SCOPED_TRACE(c.deviceClass);
        LooperScene s;
        if (c.deviceClass >= 0) s.Director(c.deviceClass);
        test::StepFrames(*s.engine, 2);
        // Gone after two frames: a fixed speed has to be set only once.
        EXPECT_EQ(s.object->GetComponent<AnimationLooper>(), nullptr);
        EXPECT_EQ(s.animation->enabled(), c.animationOn);
        if (c.animationOn) {
            EXPECT_FLOAT_EQ(s.Clip().speed(), 0.1f);
            EXPECT_EQ(s.Clip().wrapMode(), WrapMode::Loop);
        }
    }
}

TEST(AnimationLooperTest, AMotionDrivenLooperFollowsTheFactor) {
    struct Case {
        bool withSource;
        float factor, speed;
    };
    // The speed runs from 0.01 at factor 0 to speedPercent / 100 at factor 1. With 80 percent, a
    // factor of 0.5 gives 0.01 + 0.5 × 0.79 = 0.405, and 1.5 is held at 0.8. Without a source the
    // factor counts as 0.
    for (const Case c : {Case{true, 1.5f, 0.8f}, Case{true, 1.0f, 0.8f}, Case{true, 0.5f, 0.405f},
                         Case{true, 0.0f, 0.01f}, Case{false, 0.0f, 0.01f}}) {
        SCOPED_TRACE(c.factor);
        LooperScene s;
        FixedMotion* motion = nullptr;
        if (c.withSource) {
            // The source is in the scene under its expected name before the looper's first frame.
            motion = s.engine->scene()
                         .CreateObject(std::string(ids::SceneMotionObject))
                         .AddComponent<FixedMotion>();
        }
        // Set before the first frame, since a looper that is not motion-driven removes itself
        // within two.
        s.looper->motionDriven = true;
        s.looper->speedPercent = 80;
        s.engine->Step(kFrame);
        EXPECT_EQ(s.Clip().wrapMode(), WrapMode::Loop);
        // Changed only after the first frame, so the speed checked below proves that the looper
        // keeps reading the source instead of storing its first value.
        if (motion) motion->factor = c.factor;
        s.engine->Step(kFrame);
        EXPECT_NE(s.object->GetComponent<AnimationLooper>(), nullptr);
        EXPECT_NEAR(s.Clip().speed(), c.speed, 1e-6f);
    }
}

TEST(SpinnerTest, TurnsThreeDegreesEveryFrame) {
    auto engine = test::MakeEngine();
    GameObject& blades = engine->scene().CreateObject("Blades");
    blades.transform().setLocalEulerAngles({0.0f, 10.0f, 0.0f});
    blades.AddComponent<Spinner>();
    for (int i = 0; i < 30; ++i)
        engine->Step(1.0 / 30.0);  // one second at 30 frames a second
    // Thirty frames of 3 degrees add 90 to the starting 10. The total stays below 360, so the
    // angle read back needs no unwrapping.
    EXPECT_NEAR(blades.transform().localEulerAngles().y, 100.0f, 1e-3f);
}

// The board stays at the origin, so the direction it should face is simply the normalised position
// of the point below the camera.
TEST(CameraBillboardTest, FacesBelowTheCameraAndGoesWithIt) {
    auto engine = test::MakeEngine();
    GameObject& camera = engine->scene().CreateObject(std::string(ids::MainCameraObject));
    camera.transform().setPosition({0.0f, 40.0f, -20.0f});
    GameObject& board = engine->scene().CreateObject("Board");
    board.AddComponent<CameraBillboard>();
    engine->Step(kFrame);
    // The point 35 below the camera is (0, 5, -20): straight back and a little up.
    const Vector3 expected = Vector3(0.0f, 5.0f, -20.0f).normalized();
    // Both vectors have length 1, so this bound allows a deviation of about 0.8 degrees.
    EXPECT_GT(Vector3::Dot(board.transform().forward(), expected), 0.9999f);

    // The handle turns false once the object is destroyed, whereas the board reference would
    // dangle.
    Handle<GameObject> boardHandle(&board);
    // The camera reference must not be used from here on.
    engine->scene().Destroy(&camera);
    engine->Step(kFrame);  // the camera goes at the end of this frame
    EXPECT_TRUE(boardHandle);
    engine->Step(kFrame);  // the board sees it gone and goes at the end of this one
    EXPECT_FALSE(boardHandle);
}

}  // namespace
}  // namespace sb
