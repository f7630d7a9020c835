// The playthrough in a real window (under the current X display): the desktop build plays
// tests/data/playthrough.input in fixed 1/60 s frames, as headless, and saves the window at each
// "# screen NAME at T" moment of the script (what scripts/screenshots.sh puts in the README). Each
// picture must show the level the headless trace has at that moment, and be a picture: neither
// blank nor a single colour.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "desktop/Picture.h"
#include "e2e/E2eRun.h"

namespace sb {
namespace {

namespace fs = std::filesystem;

struct Screen {
    std::string name;
    double seconds = 0;
};

std::vector<Screen> Screens(const fs::path& script) {
    std::ifstream in(script);
    std::vector<Screen> screens;
    const std::regex line(R"(^# screen (\S+) at ([0-9.]+)$)");
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        if (std::regex_match(text, m, line)) screens.push_back({m[1], std::stod(m[2])});
    }
    return screens;
}

// Share of the picture's most common colour, and how many colours it has (on a 4-pixel grid).
struct Colours {
    double dominantShare = 1.0;
    size_t count = 0;
};

Colours CountColours(const Picture& picture) {
    std::map<int, int> counts;
    int samples = 0;
    for (int y = 0; y < picture.height(); y += 4) {
        for (int x = 0; x < picture.width(); x += 4) {
            const Rgb c = picture.At(x, y);
            ++counts[(c.r << 16) | (c.g << 8) | c.b];
            ++samples;
        }
    }
    int most = 0;
    for (const auto& [colour, n] : counts)
        most = std::max(most, n);
    return {samples ? static_cast<double>(most) / samples : 1.0, counts.size()};
}

// The level loaded at a moment of real time (one frame a 60th of a second), from a trace.
std::string LevelAt(const std::vector<Json>& trace, double seconds) {
    std::string level;
    for (const Json& line : trace) {
        if (line["kind"] != "level") continue;
        if (line["frame"].get<double>() / 60.0 > seconds) break;
        level = line["name"];
    }
    return level;
}

TEST(DesktopPlaythrough, EachScreenOfThePlaythroughIsDrawnInTheWindow) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (run under xvfb-run)";
    const fs::path script = fs::path(SB_TEST_DATA_DIR) / "playthrough.input";
    const std::vector<Screen> screens = Screens(script);
    ASSERT_GE(screens.size(), 6u) << script;
    const e2e::TempDir tmp("sb-desktop-playthrough");

    // Where the headless run is at each moment.
    const e2e::Played headless = e2e::Play(
        tmp.path() / "headless", tmp.path() / "headless-data",
        {"--input", script.string(), "--seconds", std::to_string(screens.back().seconds)});
    ASSERT_TRUE(headless.ok()) << headless.failure();

    std::vector<std::future<e2e::Exit>> runs;
    for (const Screen& s : screens) {
        const fs::path dir = tmp.path() / s.name;
        runs.push_back(std::async(std::launch::async, [dir, s, script] {
            return e2e::RunBinary(
                dir,
                {"--fixed-step", "--content", SB_CONTENT_DIR, "--data-dir", (dir / "data").string(),
                 "--input", script.string(), "--seconds", std::to_string(s.seconds), "--screenshot",
                 (dir / "shot.png").string(), "--trace", (dir / "trace.jsonl").string()});
        }));
    }
    for (size_t i = 0; i < screens.size(); ++i) {
        const Screen& s = screens[i];
        SCOPED_TRACE(s.name);
        const e2e::Exit exit = runs[i].get();
        ASSERT_EQ(exit.code, 0) << exit.command << "\n" << exit.err;
        const fs::path dir = tmp.path() / s.name;
        EXPECT_EQ(LevelAt(e2e::ReadJsonLines(dir / "trace.jsonl"), s.seconds),
                  LevelAt(headless.trace, s.seconds));
        const Picture picture(dir / "shot.png");
        ASSERT_TRUE(picture.loaded());
        ASSERT_GT(picture.height(), picture.width()) << "portrait";
        const Colours colours = CountColours(picture);
        EXPECT_GT(colours.count, 32u) << "a picture, not a few flat colours";
        EXPECT_LT(colours.dominantShare, 0.9) << "not blank";
    }
}

}  // namespace
}  // namespace sb
