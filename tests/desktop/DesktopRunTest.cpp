// RunScene played through the desktop's mouse and keyboard mapping, without a window: SDL events go
// through DesktopInput into the engine's input, exactly as the desktop backend feeds them each
// frame. A drag up and the Up key jump, a drag left gives the left-turn command, the
// Down key ducks, and a click in the bottom-right corner pauses.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "desktop/DesktopRunDriver.h"
#include "desktop/SdlEvents.h"
#include "platform/core/Time.h"
#include "platform/desktop/DesktopInput.h"
#include "platform/input/Input.h"
#include "run/PlayerRunController.h"
#include "run/VehicleBody.h"
#include "shared/Identifiers.h"

namespace sb {
namespace {

using test::kFrame;

// The left button (the finger) at window points.
SDL_Event MouseButton(Uint32 type, int x, int y) {
    return test::MouseButton(type, SDL_BUTTON_LEFT, x, y);
}
using test::Key;
using test::MouseMotion;

class DesktopRunTest : public ::testing::Test, protected test::DesktopRunDriver {
protected:
    void SetUp() override {
        engine = test::MakeEngine();
        // The default window: 640 × 960 points drawn one to one.
        mapper.SetViewport(640, 960, 640, 960);
        engine->input().SetScreenSize(640, 960);
        engine->input().SetMousePresent(true);
        engine->scene().LoadLevel(ids::RunScene);
        test::StepFrames(*engine, 30);  // past the vehicle's set-up and the fog ease's start
        run = engine->scene().Find(ids::PlayerObject)->GetComponent<PlayerRunController>();
        ASSERT_NE(run, nullptr);
    }

    // A drag of the left button over a few frames, window points (origin top left).
    void Drag(int x0, int y0, int x1, int y1) {
        Frame({MouseButton(SDL_MOUSEBUTTONDOWN, x0, y0)});
        Frame({MouseMotion((x0 + x1) / 2, (y0 + y1) / 2)});
        Frame({MouseMotion(x1, y1)});
        Frame({MouseButton(SDL_MOUSEBUTTONUP, x1, y1)});
    }

    PlayerRunController* run = nullptr;
};

TEST_F(DesktopRunTest, DragsAndKeysJumpAndDuck) {
    Drag(320, 600, 320, 400);  // up the window
    Frames(2);
    EXPECT_EQ(run->jumps, 1);
    Frames(90);  // landed

    Frame({Key(SDLK_UP, true)});
    Frame({Key(SDLK_UP, false)});
    Frames(2);
    EXPECT_EQ(run->jumps, 2);
    Frames(90);

    Frame({Key(SDLK_DOWN, true)});
    Frames(2);
    EXPECT_TRUE(run->ducking);
    Frame({Key(SDLK_DOWN, false)});
    EXPECT_FALSE(run->crashed);
}

TEST_F(DesktopRunTest, DragLeftGivesALeftTurnCommandAndACornerClickPauses) {
    Drag(400, 480, 250, 480);
    EXPECT_EQ(run->moveCommand,
              PlayerRunController::MoveCommand::LeftTurn);  // kept for the next turn piece

    // The bottom-right corner of the window is the pause corner.
    Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 630, 950)});
    Frame({MouseButton(SDL_MOUSEBUTTONUP, 630, 950)});
    Frames(60);
    EXPECT_LT(engine->time().timeScale(), 0.01f);
}

}  // namespace
}  // namespace sb
