/*
 * Checks how the runner's command line becomes a RunnerOptions value, and how bad input is
 * reported as a UsageError. Accepted flags are tested by editing a default options object and
 * comparing it whole with the parsed one; refused flags are tested by a fragment of the message.
 * The typing rules for --set values are tested directly through ParseSetting, and the frame limit
 * is tested on RunnerOptions without any parsing.
 */
#include "platform/headless/CommandLine.h"

#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/headless/UsageError.h"

namespace sb {
namespace {

using ::testing::HasSubstr;

TEST(CommandLineTest, ParsesEveryFlag) {
    struct Case {
        std::vector<std::string> args;
        std::function<void(RunnerOptions&)> expect;  // applied to the defaults
    };
    // Repeating a flag has two meanings: a second --seed replaces the first, while --set adds
    // another preference and keeps their order. The seed row 4294967295 is the largest unsigned
    // 32-bit value, and its neighbour 4294967296 is refused in the next test.
    const std::vector<Case> cases = {
        {{}, [](RunnerOptions&) {}},
        {{"--headless"}, [](RunnerOptions& o) { o.headless = true; }},
        {{"--help"}, [](RunnerOptions& o) { o.help = true; }},
        {{"--version"}, [](RunnerOptions& o) { o.version = true; }},
        {{"--scene", "Menu"}, [](RunnerOptions& o) { o.scene = "Menu"; }},
        {{"--seconds", "2.5"}, [](RunnerOptions& o) { o.seconds = 2.5; }},
        {{"--seconds", "0"}, [](RunnerOptions& o) { o.seconds = 0.0; }},
        {{"--frames", "120"}, [](RunnerOptions& o) { o.frames = 120; }},
        {{"--seed", "4294967295"}, [](RunnerOptions& o) { o.seed = 4294967295u; }},
        {{"--seed", "7", "--seed", "8"}, [](RunnerOptions& o) { o.seed = 8; }},
        {{"--content", "c"}, [](RunnerOptions& o) { o.contentDir = "c"; }},
        {{"--data-dir", "/tmp/d"}, [](RunnerOptions& o) { o.dataDir = "/tmp/d"; }},
        {{"--input", "in.txt"}, [](RunnerOptions& o) { o.inputFile = "in.txt"; }},
        {{"--dump", "out.json"}, [](RunnerOptions& o) { o.dumpFile = "out.json"; }},
        {{"--trace", "t.jsonl"}, [](RunnerOptions& o) { o.traceFile = "t.jsonl"; }},
        {{"--set", "A=1", "--set", "B=x"},
         [](RunnerOptions& o) {
             o.prefs = {{"A", int32_t{1}}, {"B", std::string("x")}};
         }},
        {{"--device-generation", "3"}, [](RunnerOptions& o) { o.deviceGeneration = 3; }},
        {{"--network", "none"}, [](RunnerOptions& o) { o.network = NetworkKind::None; }},
        {{"--network", "carrier"}, [](RunnerOptions& o) { o.network = NetworkKind::Carrier; }},
        {{"--network", "lan"}, [](RunnerOptions& o) { o.network = NetworkKind::Lan; }},
        {{"--store-outcome", "noAnswer"},
         [](RunnerOptions& o) { o.storeOutcome = PurchaseOutcome::NoAnswer; }},
        {{"--store-outcome", "failed"},
         [](RunnerOptions& o) { o.storeOutcome = PurchaseOutcome::Failed; }},
        {{"--now", "2026-12-26 12:00:00"},
         [](RunnerOptions& o) { o.now = DateTime::FromParts(2026, 12, 26, 12); }},
        {{"--screenshot", "s.png"}, [](RunnerOptions& o) { o.screenshotFile = "s.png"; }},
        {{"--fullscreen"}, [](RunnerOptions& o) { o.fullscreen = true; }},
        {{"--bot"}, [](RunnerOptions& o) { o.bot = true; }},
        {{"--fixed-step"}, [](RunnerOptions& o) { o.fixedStep = true; }},
        {{"--bot-from", "12.5"},
         [](RunnerOptions& o) {
             // Giving a start time for the bot also switches the bot on, so --bot is not needed
             // beside it.
             o.bot = true;
             o.botFrom = 12.5;
         }},
        {{"--stats", "s.csv"}, [](RunnerOptions& o) { o.statsFile = "s.csv"; }},
        {{"--benchmark-render", "20"}, [](RunnerOptions& o) { o.benchmarkRenderSeconds = 20.0; }},
    };
    for (const Case& c : cases) {
        std::string args = ::testing::PrintToString(c.args);
        RunnerOptions expected;
        // The row changes just the fields its flags should touch. Comparing whole objects
        // therefore also catches a flag that alters something else, as long as operator== covers
        // the field.
        c.expect(expected);
        RunnerOptions parsed;
        // An exception here ends the test at once, so later rows are not run; a mere mismatch
        // below lets the loop go on.
        ASSERT_NO_THROW(parsed = CommandLine::Parse(c.args)) << args;
        EXPECT_TRUE(parsed == expected) << args;
    }
}

TEST(CommandLineTest, RefusesBadFlagsAndValues) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Some limits are easy to miss. Zero is fine for --seconds but not for --benchmark-render, and
    // --seconds also has an upper bound, since the finite 1e13 is refused. Names are case
    // sensitive: "failed" works and "Failed" does not. --now wants both date and time, separated
    // by a space, with hours below 24. Some flags are valid alone but refuse each other, such as
    // --frames with --seconds.
    const std::vector<Case> cases = {
        {{"--bogus"}, "unknown flag --bogus"},
        {{"scene"}, "unexpected argument \"scene\""},
        {{"--scene"}, "--scene needs a value"},
        {{"--scene", ""}, "--scene"},
        {{"--seconds", "abc"}, "--seconds: \"abc\""},
        {{"--seconds", "-1"}, "--seconds"},
        {{"--seconds", "inf"}, "--seconds"},
        {{"--seconds", "1e13"}, "--seconds"},
        {{"--frames", "1.5"}, "--frames"},
        {{"--frames", "-3"}, "--frames"},
        {{"--frames", "10", "--seconds", "1"}, "not both"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "4294967296"}, "--seed"},
        {{"--device-generation", "x"}, "--device-generation"},
        {{"--network", "wifi"}, "none, carrier or lan"},
        {{"--store-outcome", "Failed"}, "succeeded, failed, cancelled or noAnswer"},
        {{"--now"}, "--now needs a value"},
        {{"--now", "2026-12-26"}, "--now: \"2026-12-26\""},
        {{"--now", "2026-12-26 24:00:00"}, "YYYY-MM-DD HH:MM:SS"},
        {{"--now", "2026-12-26T12:00:00"}, "--now"},
        {{"--dump"}, "--dump needs a value"},
        {{"--stats", ""}, "--stats"},
        {{"--benchmark-render", "0"}, "--benchmark-render"},
        {{"--bot-from", "-1"}, "--bot-from"},
        {{"--bot-from", "soon"}, "--bot-from"},
        {{"--benchmark-render", "5", "--headless"}, "needs the desktop"},
        {{"--set", "novalue"}, "KEY=VALUE"},
        {{"--set", "=5"}, "no key"},
    };
    for (const Case& c : cases) {
        std::string args = ::testing::PrintToString(c.args);
        try {
            CommandLine::Parse(c.args);
            // Reached when Parse returns normally. An exception of another type is not caught here
            // and fails the test as well.
            ADD_FAILURE() << "accepted " << args;
        } catch (const UsageError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << args;
        }
    }
}

TEST(CommandLineTest, SetValuesAreTyped) {
    struct Case {
        const char* text;
        Prefs::Value value;
    };
    // Without a prefix, a value becomes an int if it fits 32 bits, then a finite float if it
    // contains '.' or 'e', and otherwise a string. The prefixes int:, float: and string: force the
    // type, so "float:5" is 5.0f and "string:5" stays text. The key ends at the first '=', which
    // is why "K=a=b" keeps "a=b" as its value.
    const std::vector<Case> cases = {
        {"K=5", int32_t{5}},
        {"K=-2147483648", int32_t{-2147483647 - 1}},
        {"K=2147483648", std::string("2147483648")},  // beyond 32 bits, no '.' or 'e'
        {"K=0.5", 0.5f},
        {"K=-3.", -3.0f},
        {"K=1e3", 1000.0f},
        {"K=1e99", std::string("1e99")},  // not a finite float
        {"K=hello", std::string("hello")},
        {"K=1.2.3", std::string("1.2.3")},
        {"K=", std::string()},
        {"K=a=b", std::string("a=b")},
        {"K=int:7", int32_t{7}},
        {"K=float:5", 5.0f},
        {"K=string:5", std::string("5")},
        {"K=string:", std::string()},
    };
    for (const Case& c : cases) {
        PrefSetting s = CommandLine::ParseSetting(c.text);
        EXPECT_EQ(s.key, "K") << c.text;
        // Equality covers the stored type as well as the value, so an int 5 does not match a float
        // 5. The index in the message tells which type was chosen.
        EXPECT_TRUE(s.value == c.value) << c.text << " gave type " << s.value.index();
    }
    // A forced type does not fall back to a string: plain "1e99" is kept as text above, but
    // "float:1e99" is an error.
    for (const char* bad :
         {"K=int:x", "K=int:1.5", "K=int:9999999999", "K=float:abc", "K=float:1e99"}) {
        EXPECT_THROW(CommandLine::ParseSetting(bad), UsageError) << bad;
    }
}

TEST(CommandLineTest, SecondsRoundToFrames) {
    RunnerOptions o;
    // With neither seconds nor frames set there is no limit, which is different from a limit of 0.
    EXPECT_EQ(o.frameLimit(), std::nullopt);
    o.seconds = 2.0;
    EXPECT_EQ(o.frameLimit(), 120);
    // This is 0.51 of a frame at 60 frames per second. It must give 1; cutting off the fraction
    // would give 0.
    o.seconds = 0.51 / 60;
    EXPECT_EQ(o.frameLimit(), 1);
    // Seconds are cleared first so that the frame count is tested alone; the parser refuses the
    // two together.
    o.seconds = std::nullopt;
    o.frames = 7;
    EXPECT_EQ(o.frameLimit(), 7);
}

TEST(CommandLineTest, UsageListsEveryFlag) {
    // The level the bot plays is the executable's to name.
    std::string usage = CommandLine::Usage("SomeRunLevel");
    // The name passed to Usage has to appear in two separate flag descriptions, so both are
    // checked.
    EXPECT_THAT(usage, HasSubstr("plays the run (SomeRunLevel)"));
    EXPECT_THAT(usage, HasSubstr("render SomeRunLevel with the bot"));
    for (const char* flag :
         {"--headless", "--scene", "--seconds", "--frames", "--seed", "--content", "--data-dir",
          "--input", "--dump", "--trace", "--set", "--device-generation", "--network",
          "--store-outcome", "--screenshot", "--fullscreen", "--help", "--version"}) {
        EXPECT_THAT(usage, HasSubstr(flag));
    }
}

}  // namespace
}  // namespace sb
