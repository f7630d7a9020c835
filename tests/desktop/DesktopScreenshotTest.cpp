// End to end: the built game draws tests/data/desktop's Picture scene in a real window (under
// the current X display) for 2 seconds and saves the last frame; the picture is checked where
// the scene puts things. And the window's quit with a save that fails: status 3 and one line.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "desktop/Picture.h"

namespace sb {
namespace {

namespace fs = std::filesystem;

void ExpectColor(const Rgb& got, const Rgb& want, int tolerance, const char* what) {
    EXPECT_NEAR(got.r, want.r, tolerance) << what;
    EXPECT_NEAR(got.g, want.g, tolerance) << what;
    EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

TEST(DesktopScreenshot, DrawsThePictureScene) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (run under xvfb-run)";
    const fs::path dir = fs::temp_directory_path() / "switchback_desktop_screenshot";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path shot = dir / "out.png";
    const std::string command = std::string("'") + SB_BINARY + "' --content '" + SB_TEST_DATA_DIR +
                                "/desktop' --data-dir '" + dir.string() + "' --screenshot '" +
                                shot.string() + "' --seconds 2";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    Picture picture(shot);
    ASSERT_TRUE(picture.loaded()) << shot;
    ASSERT_GT(picture.width(), 100);
    ASSERT_GT(picture.height(), picture.width()) << "the window opens in portrait";

    const Rgb clear{0, 0, 102};
    ExpectColor(picture.At(2, 2), clear, 2, "clear colour, bottom-left corner");
    ExpectColor(picture.AtWorld(0, 0, -1), {255, 0, 0}, 2, "red cube at the centre");
    ExpectColor(picture.AtWorld(-2.5f, 0, 0), {0, 255, 0}, 2, "mirrored quad still faces us");
    ExpectColor(picture.AtWorld(2.5f, 0, 0), clear, 2, "quad facing away is culled");
    ExpectColor(picture.AtWorld(0, 3.5f, -0.75f), clear, 2, "layer left out of the mask");

    // Lit: brighter than the ambient light alone, darker than full white, and grey.
    const Rgb lit = picture.AtWorld(0, -3.5f, -0.75f);
    EXPECT_GT(lit.r, 0.4 * 255 + 10);
    EXPECT_LT(lit.r, 250);
    EXPECT_NEAR(lit.g, lit.r, 2);
    EXPECT_NEAR(lit.b, lit.r, 2);

    // The overlay: 80 px square, 20 px in from the top-right corner.
    const int w = picture.width(), h = picture.height();
    ExpectColor(picture.At(w - 60, h - 60), {0, 0, 255}, 2, "overlay centre");
    ExpectColor(picture.At(w - 10, h - 10), clear, 2, "outside the overlay");
    fs::remove_all(dir);
}

TEST(DesktopQuit, ASaveThatFailsAtQuitExitsThreeAndSaysSoOnTheTerminal) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (run under xvfb-run)";
    const fs::path dir = fs::temp_directory_path() / "switchback_desktop_failed_save";
    fs::remove_all(dir);
    // A folder that cannot be removed where the save's temporary file goes.
    fs::create_directories(dir / "data" / "prefs.json.tmp" / "blocker");
    const fs::path err = dir / "stderr.txt";
    const std::string command = std::string("'") + SB_BINARY + "' --content '" + SB_TEST_DATA_DIR +
                                "/desktop' --data-dir '" + (dir / "data").string() +
                                "' --screenshot '" + (dir / "out.png").string() +
                                "' --seconds 1 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << command;
    EXPECT_EQ(WEXITSTATUS(status), 3) << command;
    std::ifstream in(err);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("switchback: your progress could not be saved to " +
                        (dir / "data" / "prefs.json").string()),
              std::string::npos)
        << text;
    fs::remove_all(dir);
}

}  // namespace
}  // namespace sb
