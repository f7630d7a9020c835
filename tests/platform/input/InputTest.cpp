/*
 * Checks that queued input events become the right touches, mouse state, buttons, axes and tilt,
 * and that bindings parsed from JSON are accepted or refused with a message naming the field. The
 * fixture tests share one path: events or key states go into an Input, BeginFrame applies them,
 * and the getters are then read. State carries over from frame to frame, so the order of steps
 * inside a test matters. The fixture supplies the key map and collects the log's warnings. The
 * last test needs no Input and works on InputMap alone.
 */
#include "platform/input/Input.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/ContentError.h"
#include "platform/core/Log.h"

namespace sb {
namespace {

// With an axis sensitivity of 3 per second, one such frame moves an axis by 3 / 60 = 0.05, the
// unit behind the axis expectations below.
constexpr float kFrame = 1.0f / 60.0f;

// gtest builds a new fixture for each test, so held keys, live touches and collected warnings do
// not leak from one test into the next.
class InputTest : public ::testing::Test {
protected:
    InputTest() {
        log.SetStderrEnabled(false);
        // The sink writes into a member through the captured this, which works because members are
        // initialised before the constructor body runs. Other levels are dropped, so a test can
        // count warnings exactly.
        log.AddSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Warning) warnings.emplace_back(line);
        });
        // Jump has two keys so a test can hold it with either. Steer and Snappy share their keys
        // and rates and differ only in snap, so any gap between their values comes from that flag.
        input.SetInputMap(InputMap::FromJson(Json::parse(R"({
            "buttons": {"Jump": ["Up", "W"], "Press": ["Mouse0"]},
            "axes": {
                "Steer": {"positive": ["Right"], "negative": ["Left"], "sensitivity": 3,
                          "gravity": 3},
                "Snappy": {"positive": ["Right"], "negative": ["Left"], "sensitivity": 3,
                           "gravity": 3, "snap": true}
            }})")));
    }

    // Queues one frame's events, runs the frame and describes every touch, e.g.
    // "0:Began(10,20) 1:Moved(5,5)"; "-" when there is none.
    static std::string Frame(Input& in, std::vector<InputEvent> events) {
        for (auto& e : events)
            in.QueueEvent(std::move(e));
        // Queued events show up in the getters only after this call, so all events of a frame must
        // be queued before it.
        in.BeginFrame(kFrame);
        std::string out;
        for (int i = 0; i < in.touchCount(); ++i) {
            Touch t = in.GetTouch(i);
            // The separator is picked while out still holds just the earlier touches, so the first
            // touch gets none. The printed number is the finger's id, not its index i.
            out += fmt::format("{}{}:{}({},{})", out.empty() ? "" : " ", t.fingerId,
                               TouchPhaseName(t.phase), t.position.x, t.position.y);
        }
        return out.empty() ? "-" : out;
    }
    // Runs the frame on the fixture's own input. The static form takes the Input as an argument so
    // that a table test can start each case with a new one.
    std::string Frame(std::vector<InputEvent> events) { return Frame(input, std::move(events)); }

    Log log;
    std::vector<std::string> warnings;
    // Declared after log because it is built from it. Members are destroyed in reverse order, so
    // log is still there while input goes away.
    Input input{log};
};

using E = InputEvent;

TEST_F(InputTest, TouchPhasesFollowTheFrames) {
    // The outer vector holds one list of events per frame, and expected holds one description per
    // frame, so both need the same length.
    struct Case {
        const char* name;
        std::vector<std::vector<InputEvent>> frames;
        std::vector<std::string> expected;
    };
    // A release that arrives in the same frame as its press is held back, so a game that polls
    // once per frame still sees both phases. The quick tap shows Began at (10,20), then Ended at
    // (12,22) one frame later. The double tap spreads its four events over four frames in the same
    // way. Moves after a press only shift where the touch begins. Touches are listed in the order
    // the fingers landed, and an ended one drops out on the next frame.
    const Case cases[] = {
        {"down, move, still, up",
         {{E::TouchDown(0, 10, 20)}, {E::TouchMove(0, 15, 20)}, {}, {E::TouchUp(0, 15, 25)}, {}},
         {"0:Began(10,20)", "0:Moved(15,20)", "0:Stationary(15,20)", "0:Ended(15,25)", "-"}},
        {"down and moves in one frame begin at the last position",
         {{E::TouchDown(0, 10, 20), E::TouchMove(0, 30, 40), E::TouchMove(0, 50, 60)}, {}},
         {"0:Began(50,60)", "0:Stationary(50,60)"}},
        {"quick tap: down and up in one frame",
         {{E::TouchDown(0, 10, 20), E::TouchUp(0, 12, 22)}, {}, {}},
         {"0:Began(10,20)", "0:Ended(12,22)", "-"}},
        {"double tap in one frame keeps both taps",
         {{E::TouchDown(0, 1, 1), E::TouchUp(0, 1, 1), E::TouchDown(0, 2, 2), E::TouchUp(0, 2, 2)},
          {},
          {},
          {},
          {}},
         {"0:Began(1,1)", "0:Ended(1,1)", "0:Began(2,2)", "0:Ended(2,2)", "-"}},
        {"two fingers keep their order",
         {{E::TouchDown(3, 1, 1)},
          {E::TouchDown(7, 2, 2), E::TouchMove(3, 5, 5)},
          {E::TouchUp(3, 5, 5)},
          {}},
         {"3:Began(1,1)", "3:Moved(5,5) 7:Began(2,2)", "3:Ended(5,5) 7:Stationary(2,2)",
          "7:Stationary(2,2)"}},
        {"events for a finger that is not down are ignored",
         {{E::TouchMove(4, 1, 1), E::TouchUp(4, 1, 1)}},
         {"-"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Input per case keeps fingers left down by one case, such as finger 7, out of the
        // next.
        Input fresh(log);
        std::vector<std::string> got;
        for (const auto& f : c.frames)
            got.push_back(Frame(fresh, f));
        // Comparing the whole sequence at once makes a failure print every frame of the case.
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(InputTest, TouchDeltasAndTapCount) {
    Frame({E::TouchDown(0, 100, 100)});
    // A touch that has just begun has no earlier position or frame to measure from, so both deltas
    // are zero.
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(0, 0));
    EXPECT_EQ(input.GetTouch(0).deltaTime, 0.0f);
    EXPECT_EQ(input.GetTouch(0).tapCount, 1);
    Frame({E::TouchMove(0, 90, 130)});
    // The delta runs from the last frame's position: (90 - 100, 130 - 100) = (-10, 30).
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(-10, 30));
    EXPECT_EQ(input.GetTouch(0).deltaTime, kFrame);
    Frame({E::TouchUp(0, 90, 130)});
    // The finger lifts where it already was, so the ending frame reports no movement.
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(0, 0));
    Frame({E::TouchDown(0, 95, 125)});  // soon after, close by: the second tap of a series
    EXPECT_EQ(input.GetTouch(0).tapCount, 2);
    Frame({E::TouchUp(0, 95, 125)});
    // 60 empty frames of 1/60 s let a full second pass, too long for the next press to continue
    // the series.
    for (int i = 0; i < 60; ++i)
        Frame({});
    Frame({E::TouchDown(0, 95, 125)});  // a second later: a new series
    EXPECT_EQ(input.GetTouch(0).tapCount, 1);
    // Only finger 0 is down, so index 1 is past the end and must throw rather than return an empty
    // touch.
    EXPECT_THROW(input.GetTouch(1), std::out_of_range);
}

TEST_F(InputTest, FirstTouchDrivesTheMouseWhenNoneIsPresent) {
    // The first three digits are button 0 held, pressed this frame and released this frame. The
    // two after "press:" are held and pressed for the button bound to Mouse0, which shows that
    // touches reach named buttons as well.
    auto mouse = [this] {
        return fmt::format("{}{}{}({},{}) press:{}{}", int(input.GetMouseButton(0)),
                           int(input.GetMouseButtonDown(0)), int(input.GetMouseButtonUp(0)),
                           input.mousePosition().x, input.mousePosition().y,
                           int(input.GetButton("Press")), int(input.GetButtonDown("Press")));
    };
    std::vector<std::string> got;
    Frame({E::TouchDown(5, 10, 20), E::TouchMove(5, 11, 21)});
    got.push_back(mouse());
    Frame({E::TouchDown(6, 300, 300), E::TouchMove(5, 12, 22)});  // finger 6 does not take over
    got.push_back(mouse());
    // Finger 5 owns the mouse, so its release raises the up flag at (13,23) even though finger 6
    // is still down. Finger 6 does not inherit the mouse, and its later move leaves the position
    // alone.
    Frame({E::TouchUp(5, 13, 23), E::TouchMove(6, 310, 310)});
    got.push_back(mouse());
    Frame({E::TouchMove(6, 320, 320)});
    got.push_back(mouse());
    // With the mouse free again, a new finger can take it. Press and release share a frame, so the
    // click reads as 110 here and 001 on the next frame.
    Frame({E::TouchDown(1, 40, 50), E::TouchUp(1, 40, 50)});  // a quick tap still clicks
    got.push_back(mouse());
    Frame({});
    got.push_back(mouse());
    EXPECT_EQ(got, (std::vector<std::string>{"110(11,21) press:11", "100(12,22) press:10",
                                             "001(13,23) press:00", "000(13,23) press:00",
                                             "110(40,50) press:11", "001(40,50) press:00"}));

    // Once a real mouse is present touches stop driving it: the position stays at (40,50), where
    // the last tap left it, until a mouse event moves it.
    input.SetMousePresent(true);
    Frame({E::TouchDown(2, 70, 70)});
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_EQ(input.mousePosition(), Vector2(40, 50));
    Frame({E::MouseMove(5, 6), E::MouseButtonDown(0)});
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetButtonDown("Press"));
    EXPECT_EQ(input.mousePosition(), Vector2(5, 6));
}

TEST_F(InputTest, ButtonFlagsAcrossFrames) {
    struct Step {
        std::vector<InputEvent> events;
        const char* expected;  // held, down, up
    };
    // The steps run on one Input, each starting from the state the last one left. A button is held
    // while any source holds it, so Jump survives the release of W while Up is down, and the
    // release by name while W is down. A press and release from rest are split over two frames
    // (110, then 001), while a release and new press of a held button fit in one (111).
    const Step steps[] = {
        {{E::KeyDown("W")}, "110"},
        {{}, "100"},
        {{E::KeyDown("Up")}, "100"},  // a second key on a held button changes nothing
        {{E::KeyUp("W")}, "100"},
        {{E::KeyUp("Up")}, "001"},
        {{}, "000"},
        {{E::KeyDown("W"), E::KeyUp("W")}, "110"},  // press and release in one frame
        {{}, "001"},
        {{E::ButtonDown("Jump")}, "110"},  // by name, as the input script does
        {{E::KeyDown("W"), E::ButtonUp("Jump")}, "100"},
        {{E::KeyUp("W"), E::KeyDown("W")}, "111"},  // release and press again: both seen
        {{E::KeyUp("W")}, "001"},
        {{E::KeyDown("Q")}, "000"},  // bound to nothing
    };
    int frame = 0;
    for (const auto& s : steps) {
        for (const auto& e : s.events)
            input.QueueEvent(e);
        input.BeginFrame(kFrame);
        std::string got =
            fmt::format("{}{}{}", int(input.GetButton("Jump")), int(input.GetButtonDown("Jump")),
                        int(input.GetButtonUp("Jump")));
        EXPECT_EQ(got, s.expected) << "frame " << frame;
        ++frame;
    }
    input.SetKeyState("Up", true);  // the desktop backend's entry: applied at the next frame
    // Setting the key alone changes nothing yet; the state is taken up by BeginFrame, as with
    // queued events.
    EXPECT_FALSE(input.GetButton("Jump"));
    input.BeginFrame(kFrame);
    EXPECT_TRUE(input.GetButtonDown("Jump"));
}

TEST_F(InputTest, AxesMoveAtSensitivityAndReturnAtGravity) {
    auto run = [this](int frames) {
        for (int i = 0; i < frames; ++i)
            input.BeginFrame(kFrame);
    };
    input.SetKeyState("Right", true);
    run(1);
    EXPECT_EQ(input.GetAxisRaw("Steer"), 1.0f);
    EXPECT_NEAR(input.GetAxis("Steer"), 0.05f, 1e-6f);
    // Ten frames in total: 10 * 0.05 = 0.5.
    run(9);
    EXPECT_NEAR(input.GetAxis("Steer"), 0.5f, 1e-5f);
    // Thirty frames would add up to 1.5, so an exact 1 shows that the axis stops at its target.
    run(20);
    EXPECT_EQ(input.GetAxis("Steer"), 1.0f);  // clamped at the target

    // Steer moves one step from 1 to 0.95. Snappy first drops to 0 because the direction reversed,
    // then takes its step to -0.05.
    input.SetKeyState("Right", false);
    input.SetKeyState("Left", true);
    run(1);
    EXPECT_EQ(input.GetAxisRaw("Steer"), -1.0f);
    EXPECT_NEAR(input.GetAxis("Steer"), 0.95f, 1e-5f);    // turns through the old value
    EXPECT_NEAR(input.GetAxis("Snappy"), -0.05f, 1e-5f);  // restarts from 0

    input.SetKeyState("Left", false);
    run(1);
    EXPECT_EQ(input.GetAxisRaw("Steer"), 0.0f);
    EXPECT_NEAR(input.GetAxis("Steer"), 0.90f, 1e-5f);  // gravity pulls toward 0
    // 0.9 needs 18 steps of 0.05. Running far longer and comparing exactly shows that gravity
    // stops at 0 and does not swing past it.
    run(60);
    EXPECT_EQ(input.GetAxis("Steer"), 0.0f);
    EXPECT_EQ(input.GetAxis("Snappy"), 0.0f);

    input.SetKeyState("Left", true);
    input.SetKeyState("Right", true);  // both: they cancel
    run(1);
    EXPECT_EQ(input.GetAxisRaw("Steer"), 0.0f);
}

TEST_F(InputTest, UnknownNamesReadZeroAndWarnOnce) {
    // Twelve reads produce two warnings, one per name and in the order first asked. The button
    // getters share one warning for a name, and so do the two axis getters.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(input.GetButton("Fire9"));
        EXPECT_FALSE(input.GetButtonDown("Fire9"));
        EXPECT_EQ(input.GetAxis("Wheel"), 0.0f);
        EXPECT_EQ(input.GetAxisRaw("Wheel"), 0.0f);
    }
    // An event for an unknown button is tolerated too and leaves the count at two.
    input.QueueEvent(E::ButtonDown("Fire9"));
    input.BeginFrame(kFrame);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("\"Fire9\""), std::string::npos);
    EXPECT_NE(warnings[1].find("\"Wheel\""), std::string::npos);
}

// The first checks pin the values before any event arrives. A tilt then sets the x component of
// the acceleration and leaves y and z at zero.
TEST_F(InputTest, TiltAndScreenFacts) {
    EXPECT_EQ(input.acceleration(), Vector3(0, 0, 0));
    EXPECT_EQ(input.screenWidth(), 640);
    EXPECT_EQ(input.screenHeight(), 960);
    EXPECT_EQ(input.dpi(), 326.0f);
    input.QueueEvent(E::Tilt(-0.3f));
    input.BeginFrame(kFrame);
    EXPECT_EQ(input.acceleration(), Vector3(-0.3f, 0, 0));
}

// The table covers wrong types, unknown fields, bad numbers and empty or null keys. Each message
// must contain the path down to the offending entry, with an index for array items, as in
// input.buttons.Jump[1].
TEST(InputMapTest, MalformedMapsNameTheField) {
    struct Case {
        const char* json;
        const char* field;
    };
    const Case cases[] = {
        {R"([])", "settings.json: input: expected an object"},
        {R"({"button": {}})", "input.button: unknown field"},
        {R"({"buttons": {"Jump": "W"}})", "input.buttons.Jump: expected an array"},
        {R"({"buttons": {"Jump": ["W", 3]}})", "input.buttons.Jump[1]: expected a non-empty"},
        {R"({"buttons": {"Jump": [""]}})", "input.buttons.Jump[0]"},
        {R"({"axes": {"Steer": {"sensitivity": -1}}})", "input.axes.Steer.sensitivity"},
        {R"({"axes": {"Steer": {"gravity": "3"}}})", "input.axes.Steer.gravity: expected a"},
        {R"({"axes": {"Steer": {"snap": 1}}})", "input.axes.Steer.snap: expected true or false"},
        {R"({"axes": {"Steer": {"sensitivty": 1}}})", "input.axes.Steer.sensitivty: unknown"},
        {R"({"axes": {"Steer": {"positive": [null]}}})", "input.axes.Steer.positive[0]"},
        {R"({"taps": {"Pause": {"keys": "P"}}})", "input.taps.Pause.keys: expected an array"},
        {R"({"taps": {"Pause": {"x": "-2"}}})", "input.taps.Pause.x: expected a finite number"},
        {R"({"taps": {"Pause": {"z": 1}}})", "input.taps.Pause.z: unknown field"},
    };
    for (const auto& c : cases) {
        try {
            // The second argument names the source and comes first in the message, as the first
            // case checks.
            InputMap::FromJson(Json::parse(c.json), "settings.json");
            // Reached only if parsing did not throw, which is itself the failure. An exception of
            // another type is not caught here and fails the test.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos)
                << c.json << " -> " << e.what();
        }
    }

    // A button with no keys is valid. Steer gives only its positive keys, so the checks below pin
    // the defaults: no negative keys, sensitivity and gravity of 3, and no snap.
    InputMap map = InputMap::FromJson(
        Json::parse(R"({"buttons": {"Jump": []}, "axes": {"Steer": {"positive": ["D"]}},
                        "taps": {"Pause": {"keys": ["Escape", "P"], "x": -2, "y": 1}}})"),
        "settings.json");
    // The ASSERT stops the test before at() could throw on a missing entry.
    ASSERT_EQ(map.taps().count("Pause"), 1u);
    const InputMap::Tap& pause = map.taps().at("Pause");
    EXPECT_EQ(pause.keys, (std::vector<std::string>{"Escape", "P"}));
    EXPECT_EQ(pause.x, -2.0f);
    EXPECT_EQ(pause.y, 1.0f);
    ASSERT_EQ(map.axes().count("Steer"), 1u);
    const InputMap::Axis& steer = map.axes().at("Steer");
    EXPECT_EQ(steer.positive, std::vector<std::string>{"D"});
    EXPECT_TRUE(steer.negative.empty());
    EXPECT_EQ(steer.sensitivity, 3.0f);
    EXPECT_EQ(steer.gravity, 3.0f);
    EXPECT_FALSE(steer.snap);
    EXPECT_TRUE(map.buttons().at("Jump").empty());
}

}  // namespace
}  // namespace sb
