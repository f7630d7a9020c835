// The desktop mapping from SDL events to the engine's input, without a window: synthesised
// events go through DesktopInput into a real Input, read back after Input::BeginFrame.
#include <gtest/gtest.h>

#include "desktop/SdlEvents.h"
#include "platform/core/Log.h"
#include "platform/desktop/DesktopInput.h"
#include "platform/input/Input.h"
#include "platform/input/InputMap.h"

namespace sb {
namespace {

using test::Key;
using test::MouseButton;
using test::MouseMotion;

SDL_Event FocusLost() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    return e;
}

class DesktopInputTest : public ::testing::Test {
protected:
    DesktopInputTest() : input(log) {
        log.SetStderrEnabled(false);
        // A 640 × 960 point window drawn at twice the density: the game view fills it, so one
        // point is one view pixel.
        mapper.SetViewport(640, 960, 1280, 1920);
        input.SetScreenSize(640, 960);
        input.SetMousePresent(true);
        InputMap map;
        map.AddButton("Jump", {"Space"});
        map.AddButton("Back", {"Escape"});
        map.AddButton("Press", {"Mouse0"});
        map.AddTap("PauseCorner", {{"Escape", "P"}, -2.0f, 1.0f});
        input.SetInputMap(std::move(map));
    }
    void Feed(const SDL_Event& e) { mapper.Handle(e, input); }
    void Frame() { input.BeginFrame(1.0f / 60.0f); }

    Log log;
    Input input;
    DesktopInput mapper;
};

TEST_F(DesktopInputTest, LeftButtonIsTouchZeroInBottomLeftPixels) {
    Feed(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 0));
    Frame();
    ASSERT_EQ(input.touchCount(), 1);
    Touch t = input.GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    // The window's top row is the drawable's top row (1919 of 1920), half a view pixel below
    // the view's top edge.
    EXPECT_FLOAT_EQ(t.position.x, 10.0f);
    EXPECT_FLOAT_EQ(t.position.y, 959.5f);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetButtonDown("Press"));

    Feed(MouseMotion(110, 480));
    Frame();
    t = input.GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(t.position.x, 110.0f);
    EXPECT_FLOAT_EQ(t.position.y, 479.5f);
    EXPECT_FLOAT_EQ(input.mousePosition().x, 110.0f);

    Feed(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 110, 959));
    Frame();
    ASSERT_EQ(input.touchCount(), 1);
    t = input.GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Ended);
    EXPECT_FLOAT_EQ(t.position.y, 0.5f);
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    Frame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(DesktopInputTest, EscapeAndPTapThePauseCorner) {
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_p}) {
        Feed(Key(key, true));
        Frame();
        ASSERT_EQ(input.touchCount(), 1);
        Touch t = input.GetTouch(0);
        EXPECT_EQ(t.phase, TouchPhase::Began);
        EXPECT_FLOAT_EQ(t.position.x, 638.0f);  // bottom right of the 640-pixel game view
        EXPECT_FLOAT_EQ(t.position.y, 1.0f);
        Frame();
        EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
        Feed(Key(key, false));
        Frame();
        EXPECT_EQ(input.touchCount(), 0);
    }
}

TEST_F(DesktopInputTest, MotionWithoutTheLeftButtonMovesOnlyTheMouse) {
    Feed(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5));
    Feed(MouseMotion(50, 100));
    Frame();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_TRUE(input.GetMouseButton(1));
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_FLOAT_EQ(input.mousePosition().x, 50.0f);
    EXPECT_FLOAT_EQ(input.mousePosition().y, 859.5f);
}

// In a window of another shape the view is fitted with bars: a click maps through the same
// rectangle the renderer draws the view into, and a click in a bar lands outside the view.
TEST(DesktopInputViewport, ClicksMapThroughTheFittedView) {
    struct Case {
        int windowWidth, windowHeight;  // points, drawn one to one
        int x, y;                       // window point, origin top left
        float viewX, viewY;             // game-view pixel, origin bottom left
    };
    const Case cases[] = {
        {640, 960, 320, 479, 320.0f, 480.0f},    // fills the window
        {1000, 600, 500, 299, 320.0f, 480.0f},   // pillarbox: 400 wide from x 300
        {1000, 600, 300, 599, 0.0f, 0.0f},       // the view's bottom-left pixel
        {1000, 600, 100, 300, -320.0f, 478.4f},  // in the left bar: outside
        {400, 900, 200, 449, 320.0f, 480.0f},    // letterbox: 600 high from y 150
        {400, 900, 200, 100, 320.0f, 1038.4f},   // in the top bar: above the view
    };
    for (const Case& c : cases) {
        Log log;
        log.SetStderrEnabled(false);
        Input input(log);
        DesktopInput mapper;
        mapper.SetViewport(c.windowWidth, c.windowHeight, c.windowWidth, c.windowHeight);
        mapper.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, c.x, c.y), input);
        input.BeginFrame(1.0f / 60.0f);
        ASSERT_EQ(input.touchCount(), 1);
        const Touch t = input.GetTouch(0);
        EXPECT_NEAR(t.position.x, c.viewX, 0.01f) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_NEAR(t.position.y, c.viewY, 0.01f) << c.windowWidth << "x" << c.windowHeight;
    }
}

TEST(DesktopInputKeyNames, MatchTheInputMapNames) {
    const struct {
        SDL_Keycode key;
        const char* name;
    } cases[] = {
        {SDLK_LEFT, "Left"},
        {SDLK_RIGHT, "Right"},
        {SDLK_UP, "Up"},
        {SDLK_DOWN, "Down"},
        {SDLK_a, "A"},
        {SDLK_w, "W"},
        {SDLK_s, "S"},
        {SDLK_d, "D"},
        {SDLK_p, "P"},
        {SDLK_z, "Z"},
        {SDLK_0, "0"},
        {SDLK_9, "9"},
        {SDLK_SPACE, "Space"},
        {SDLK_RETURN, "Return"},
        {SDLK_KP_ENTER, "Return"},
        {SDLK_ESCAPE, "Escape"},
        {SDLK_TAB, "Tab"},
        {SDLK_BACKSPACE, "Backspace"},
        {SDLK_LSHIFT, "LeftShift"},
        {SDLK_F11, "F11"},
        {SDLK_CAPSLOCK, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DesktopInput::KeyName(c.key), c.name) << "keycode " << c.key;
    }
}

TEST_F(DesktopInputTest, KeysHoldTheirButtonsAndRepeatsAreIgnored) {
    Feed(Key(SDLK_SPACE, true));
    Frame();
    EXPECT_TRUE(input.GetButtonDown("Jump"));
    Feed(Key(SDLK_SPACE, true, /*repeat=*/true));
    Frame();
    EXPECT_TRUE(input.GetButton("Jump"));
    EXPECT_FALSE(input.GetButtonDown("Jump"));
    Feed(Key(SDLK_SPACE, false));
    Frame();
    EXPECT_TRUE(input.GetButtonUp("Jump"));
    EXPECT_FALSE(input.GetButton("Jump"));
}

TEST_F(DesktopInputTest, LosingFocusReleasesKeysAndEndsTheTouch) {
    Feed(Key(SDLK_ESCAPE, true));
    Feed(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100));
    Feed(Key(SDLK_RIGHT, true));
    mapper.Tick(0.1f, input);
    Frame();
    Feed(FocusLost());
    Frame();
    EXPECT_FALSE(input.GetButton("Back"));
    EXPECT_FALSE(input.GetMouseButton(0));
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    mapper.Tick(0.1f, input);  // the tilt eases back as if the arrow had been released
    EXPECT_FLOAT_EQ(mapper.tilt(), 0.0f);
}

TEST_F(DesktopInputTest, TiltEasesTowardTheHeldSideAndBack) {
    // Each step: keys changed (or none), seconds ticked, the tilt afterwards.
    const struct {
        SDL_Keycode key;  // 0: none
        bool down;
        float seconds;
        float tilt;
    } steps[] = {
        {SDLK_RIGHT, true, 0.1f, 0.4f},      // 4 units per second
        {0, false, 1.0f, 1.0f},              // no further than +1
        {SDLK_a, true, 0.125f, 0.5f},        // right and left together: back toward 0
        {0, false, 0.25f, 0.0f},             // and no further
        {SDLK_RIGHT, false, 0.125f, -0.5f},  // A alone: toward -1
        {SDLK_a, false, 0.0625f, -0.25f},    // released: back toward 0
        {0, false, 1.0f, 0.0f},
    };
    for (const auto& s : steps) {
        if (s.key) Feed(Key(s.key, s.down));
        mapper.Tick(s.seconds, input);
        Frame();
        EXPECT_NEAR(mapper.tilt(), s.tilt, 1e-5f);
        EXPECT_NEAR(input.acceleration().x, s.tilt, 1e-5f);
    }
}

}  // namespace
}  // namespace sb
