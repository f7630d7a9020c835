// The respawn after a spent second chance: the placement by the piece touched last, the held
// vehicle, the release with the engine heard again, the automatic driving and the camera shot's
// time scale, on the vehicle rig with a chase camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "run/ChaseCamera.h"
#include "run/VehicleRig.h"
#include "shared/Identifiers.h"

namespace sb {
namespace {

// Each test starts from a rig in a crashed state, puts a road piece or nothing in
// `body->lastContact`, and starts the respawn coroutine. Placement, shield, speed and hold are
// checked straight after that call, with no frame stepped, so they must happen before the
// coroutine first yields. The release, the end of the automatic driving and the time scale need
// frames, so those tests step the engine and measure against the time taken just before the
// respawn.
class RespawnTest : public test::VehicleRig {
protected:
    void SetUp() override {
        Build();
        GameObject* cameraObject = engine->scene().Find(ids::MainCameraObject);
        run->chaseCamera = cameraObject->AddComponent<ChaseCamera>();
        engine->Step(test::kFrame);
        // The crash state is written after the step, so the frame that first runs the new camera
        // component doesn't see it.
        run->crashed = true;  // as the crash leaves it
        run->crashMotion = 1;
        run->speed = 0.0f;
    }

    // A road piece named `name` at `at`, with an optional child `child` at `childAt` (world).
    Transform& Piece(const std::string& name, const Vector3& at, std::string_view child = {},
                     const Vector3& childAt = {}) {
        // The piece is positioned before the child is attached, and the child's world position is
        // set last. In the other order, moving the piece would carry the child away from
        // `childAt`.
        GameObject& piece = engine->scene().CreateObject(name);
        piece.transform().setPosition(at);
        if (!child.empty()) {
            GameObject& point = engine->scene().CreateObject(std::string(child));
            point.transform().SetParent(&piece.transform(), false);
            point.transform().setPosition(childAt);
        }
        return piece.transform();
    }
    void Respawn() { run->StartCoroutine(run->StartRespawn()); }
    Transform& Root() const { return body->transform(); }
    // Reads only the collider; gravity, the other half of the hold, is checked separately.
    bool Held() const { return !body->gameObject().GetComponent<Collider>()->enabled(); }
};

TEST_F(RespawnTest, PlacesThePlayerByTheNameOfThePieceTouchedLast) {
    const Vector3 pieceAt(40.0f, 0.5f, 6.0f);
    const Vector3 childAt(44.0f, 0.0f, 9.0f);
    struct Case {
        std::string name;
        std::string_view child;  // child created under the piece (empty: none)
        bool atChild;            // the child is the point
        bool localHeight;        // height is the root's local y, else world y
        float height;
        bool centred;  // lateral offset reset to 0 (else it stays 1)
        // Added to the point's x; a negative value puts the player at a lower x than the point.
        float distance;
    };
    // The first row expects x = 44 - 16 = 28 and z = 9 from the child; the second has no child and
    // expects 40 - 16 = 24 and z = 6 from the piece. The `RoadPieceNameB` height is the piece's
    // own y, 0.5, plus 1.5. The lower-case name shows that matching is case-sensitive: it gets the
    // default row and its child is ignored.
    const Case cases[] = {
        {std::string(ids::RespawnPieceName01), ids::RespawnPointChildA, true, false, 2.0f, false,
         -16.0f},
        {std::string(ids::RespawnPieceName01), {}, false, false, 2.0f, false, -16.0f},
        {std::string(ids::RespawnPieceName06), ids::RespawnPointChildD, true, false, 2.0f, false,
         -16.0f},
        {std::string(ids::RespawnPieceName07), ids::RespawnPointChildD, true, false, 2.0f, true,
         -16.0f},
        {std::string(ids::RespawnPieceName08), {}, false, true, -1.0f, false, 8.0f},
        {std::string(ids::RespawnPieceName09), {}, false, true, -1.0f, false, 10.0f},
        {std::string(ids::RespawnPieceName10), {}, false, false, 1.35f, true, 15.0f},
        {std::string(ids::RespawnPieceName12), {}, false, false, 2.15f, true, 25.0f},
        {std::string(ids::RespawnPieceName15), ids::RespawnPointChildF, true, false, 2.15f, true,
         -16.0f},
        {std::string(ids::RoadPieceNameB), {}, false, false, 0.5f + 1.5f, true, 5.0f},
        {"respawnpiecename01", ids::RespawnPointChildA, false, false, 4.0f, true, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + (c.child.empty() ? "" : " with child"));
        // Builds the rig again for each case, so no earlier respawn or piece affects the next one.
        SetUp();
        Vector3 offset = Root().localPosition();
        // A non-zero start is needed to tell a reset offset (0) from one left alone (1).
        offset.z = 1.0f;
        Root().setLocalPosition(offset);
        body->lastContact = &Piece(c.name, pieceAt, c.child, childAt);
        Respawn();
        const Vector3 point = c.atChild ? childAt : pieceAt;
        EXPECT_NEAR(run->transform().position().x, point.x + c.distance, 1e-3f);
        EXPECT_NEAR(run->transform().position().z, point.z, 1e-3f);
        EXPECT_NEAR(c.localHeight ? Root().localPosition().y : Root().position().y, c.height,
                    1e-3f);
        EXPECT_NEAR(Root().localPosition().z, c.centred ? 0.0f : 1.0f, 1e-3f);
    }
}

// The default row adds 5 to the player's own x, 12 + 5 = 17, and sets the height to 4.
TEST_F(RespawnTest, WithoutAContactKeepsXAndZAndUsesTheDefaultRow) {
    run->transform().setPosition(Vector3(12.0f, 0.0f, -3.0f));
    body->lastContact = nullptr;
    Respawn();
    EXPECT_NEAR(run->transform().position().x, 17.0f, 1e-3f);
    EXPECT_NEAR(run->transform().position().z, -3.0f, 1e-3f);
    EXPECT_NEAR(Root().position().y, 4.0f, 1e-3f);
    EXPECT_EQ(run->revives, 1);
}

TEST_F(RespawnTest, HoldsThenReleasesWithTheEngineHeardAndDrivesByItself) {
    engine->prefs().SetInt("SoundEnabled", 1);
    body->shieldEndTime = 1000000;  // a longer shield is replaced
    const float start = Now();
    Respawn();
    // The end is a whole second: the cast drops the fraction of start + 5.
    EXPECT_EQ(body->shieldEndTime, static_cast<int>(start + 5.0f));
    // `crashed` stays set through the hold although the crash motion is already cleared; its
    // clearing marks the release below.
    EXPECT_TRUE(run->crashed);
    EXPECT_EQ(run->crashMotion, 0);
    EXPECT_FLOAT_EQ(run->speed, 28.0f);
    EXPECT_TRUE(Held());
    EXPECT_FALSE(Body().useGravity());

    ASSERT_TRUE(StepUntil([&] { return !run->crashed; }, 2.0f));
    EXPECT_NEAR(Now() - start, 0.8f, 0.05f);
    EXPECT_FALSE(Held());
    EXPECT_TRUE(Body().useGravity());
    EXPECT_TRUE(run->autoPilot);
    auto* engineA = body->engineSoundA->gameObject().GetComponent<AudioSource>();
    auto* engineB = body->engineSoundB->gameObject().GetComponent<AudioSource>();
    EXPECT_TRUE(engineA->enabled());
    EXPECT_FALSE(engineA->mute());
    EXPECT_TRUE(engineB->enabled());
    // The second engine source is switched on but muted, so only the first is heard.
    EXPECT_TRUE(engineB->mute());

    const float releasedAt = Now();
    const float distanceAtRelease = run->distance;
    ASSERT_TRUE(StepUntil([&] { return !run->autoPilot; }, 6.0f));
    // Counted from the release, so the automatic driving ends about 0.8 + 4.5 = 5.3 s after the
    // respawn began.
    EXPECT_NEAR(Now() - releasedAt, 4.5f, 0.05f);
    EXPECT_GT(run->distance, distanceAtRelease);
}

TEST_F(RespawnTest, TheCameraShotSlowsTheClockAfterItsDriftAndBringsItBack) {
    const float start = Now();
    Respawn();
    // Stays at -1 if the clock never slows, which fails the 0.75 s check.
    float slowedAt = -1.0f;
    float lowest = 1.0f;
    // The condition is never true, so the full span is stepped and the scale is sampled
    // throughout; the result is deliberately not checked.
    StepUntil(
        [&] {
            const float scale = engine->time().timeScale();
            // Only the first slowed sample sets the time; later ones can only lower `lowest`.
            if (scale < 1.0f && slowedAt < 0.0f) slowedAt = Now();
            lowest = std::min(lowest, scale);
            return false;
        },
        6.0f);
    EXPECT_NEAR(slowedAt - start, 0.75f, 0.05f);
    EXPECT_NEAR(lowest, 0.1f, 1e-4f);
    EXPECT_FLOAT_EQ(engine->time().timeScale(), 1.0f);
}

}  // namespace
}  // namespace sb
