/*
 * Checks the text format of input scripts: which lines become timed input events, and what a bad
 * line or file reports. Parse takes the script text and a name used in messages, so these tests
 * need no script on disk; Load takes a path. Parsed entries are flattened into strings by
 * Describe, with KindName naming the event type, which lets a table compare them and shows a
 * readable difference on failure.
 */
#include "platform/headless/InputScript.h"

#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/headless/UsageError.h"

namespace sb {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

std::string KindName(InputEvent::Kind kind) {
    switch (kind) {
        case InputEvent::Kind::TouchDown:
            return "down";
        case InputEvent::Kind::TouchMove:
            return "move";
        case InputEvent::Kind::TouchUp:
            return "up";
        case InputEvent::Kind::Tilt:
            return "tilt";
        case InputEvent::Kind::ButtonDown:
            return "button-down";
        case InputEvent::Kind::ButtonUp:
            return "button-up";
        // A kind without a name here still prints something, so it shows up as a mismatch instead
        // of ending the test run.
        default:
            return "other";
    }
}

// "TIME+OFFSET@LINE kind finger x y name", e.g. "0.5+1@2 up 0 10 20 ".
std::vector<std::string> Describe(const InputScript& script) {
    std::vector<std::string> out;
    for (const auto& e : script.entries()) {
        // The name comes last, so entries without one end in a space, and the expected strings
        // must keep it. A tilt carries its value in x and leaves y at 0.
        out.push_back(fmt::format("{}+{}@{} {} {} {} {} {}", e.time, e.frameOffset, e.line,
                                  KindName(e.event.kind), e.event.fingerId, e.event.x, e.event.y,
                                  e.event.name));
    }
    return out;
}

TEST(InputScriptTest, ParsesEveryEvent) {
    struct Case {
        const char* text;
        std::vector<std::string> entries;
    };
    const std::vector<Case> cases = {
        {"0 touch-down 10 20", {"0+0@1 down 0 10 20 "}},
        {"0.5 touch-move 1.5 -2", {"0.5+0@1 move 0 1.5 -2 "}},
        {"1 touch-up 3 4", {"1+0@1 up 0 3 4 "}},
        {"2 tap 100 200", {"2+0@1 down 0 100 200 ", "2+1@1 up 0 100 200 "}},
        {"0 tilt -0.25", {"0+0@1 tilt 0 -0.25 0 "}},
        {"0 button-down Jump", {"0+0@1 button-down 0 0 0 Jump"}},
        {"0 button-up Jump", {"0+0@1 button-up 0 0 0 Jump"}},
        // comments, blank lines, tabs, CRLF and equal times
        {"# a script\n\n  1\ttilt 1 # lean right\r\n1 tilt 0\n   # done",
         {"1+0@3 tilt 0 1 0 ", "1+0@4 tilt 0 0 0 "}},
        {"", {}},
    };
    for (const Case& c : cases) {
        InputScript script;
        // A refused script ends the test here, since describing the empty object would just add a
        // misleading second failure.
        ASSERT_NO_THROW(script = InputScript::Parse(c.text, "s.txt")) << c.text;
        EXPECT_THAT(Describe(script), ElementsAreArray(c.entries)) << c.text;
    }
}

TEST(InputScriptTest, BadLinesNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Times may repeat but must not go backwards, and they must be real, non-negative numbers:
    // "nan" and "-1" are both refused. The argument count has to match exactly, so a missing and a
    // surplus argument give the same "expected" message, which spells out the form for that event.
    // Numbers must use up the whole word, so "2px" is refused.
    const std::vector<Case> cases = {
        {"0 touch-down 1 2\n1 jump", "s.txt:2: unknown event \"jump\""},
        {"\n\nsoon tap 1 2", "s.txt:3: time \"soon\""},
        {"-1 tap 1 2", "s.txt:1: time \"-1\""},
        {"nan tap 1 2", "s.txt:1: time"},
        {"2 tap 1 2\n1 tap 1 2", "s.txt:2: time 1 is before"},
        {"1", "s.txt:1: expected \"TIME EVENT ARGS\""},
        {"1 tap 1", "s.txt:1: expected \"TIME tap X Y\""},
        {"1 touch-down 1 2 3", "s.txt:1: expected \"TIME touch-down X Y\""},
        {"1 touch-move x 2", "s.txt:1: x \"x\" is not a number"},
        {"1 touch-up 1 2px", "s.txt:1: y \"2px\" is not a number"},
        {"1 swipe sideways", "s.txt:1: swipe direction \"sideways\""},
        {"1 swipe", "s.txt:1: expected \"TIME swipe up|down|left|right\""},
        {"1 tilt", "s.txt:1: expected \"TIME tilt X\""},
        {"1 tilt much", "s.txt:1: acceleration \"much\""},
        {"1 button-down", "s.txt:1: expected \"TIME button-down NAME\""},
        {"1 button-up A B", "s.txt:1: expected \"TIME button-up NAME\""},
    };
    for (const Case& c : cases) {
        try {
            InputScript::Parse(c.text, "s.txt");
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const UsageError& e) {
            // Matching a fragment leaves the rest of the wording free to change, but the file name
            // and line number are part of the fragment and so stay fixed.
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.text;
        }
    }
}

// A file that cannot be read raises the same exception type as a bad line, so a caller can handle
// both in one place. The path has to be in the message, as there is no line number to point to.
TEST(InputScriptTest, UnreadableFileIsAUsageError) {
    try {
        InputScript::Load("/nonexistent/dir/script.txt");
        ADD_FAILURE();
    } catch (const UsageError& e) {
        EXPECT_THAT(e.what(), HasSubstr("/nonexistent/dir/script.txt"));
    }
}

}  // namespace
}  // namespace sb
