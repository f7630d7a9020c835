// The `switchback` executable: the desktop game, or with --headless the fixed-step runner that
// end-to-end tests drive. See platform/headless/CommandLine.h for the flags. --bot (and the
// desktop's --benchmark-render, which also starts in RunScene) hands the engine the game's road
// bot as a frame driver.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/headless/CommandLine.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/InputScript.h"
#include "platform/headless/Runner.h"
#include "platform/headless/UsageError.h"
#include "run/RoadBot.h"
#include "shared/Identifiers.h"

#if defined(SB_HAVE_DESKTOP) && __has_include("platform/desktop/DesktopBackend.h")
#include "platform/desktop/DesktopBackend.h"
#define SB_DESKTOP_FRONT_END 1
#endif

#ifndef SB_VERSION
#define SB_VERSION "0.0.0"
#endif

namespace {

// An installed game keeps its content in share/switchback/content beside bin/
// (SB_INSTALLED_CONTENT, relative to the executable's folder); the build tree's executable has none
// there and uses the source tree's content folder (the engine's default).
std::filesystem::path InstalledContent() {
#ifdef SB_INSTALLED_CONTENT
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const fs::path dir = (exe.parent_path() / SB_INSTALLED_CONTENT).lexically_normal();
    if (fs::is_regular_file(dir / "settings" / "settings.json", ec)) return dir;
#endif
    return {};
}

int RunSwitchback(const std::vector<std::string>& args) {
    sb::RunnerOptions options;
    sb::InputScript script;
    try {
        options = sb::CommandLine::Parse(args);
        if (options.help) {
            std::fputs(sb::CommandLine::Usage(sb::ids::RunScene).c_str(), stdout);
            return 0;
        }
        if (options.version) {
            std::puts("switchback " SB_VERSION);
            return 0;
        }
        if (!options.inputFile.empty()) {
            script = sb::InputScript::Load(options.inputFile);
        }
    } catch (const sb::UsageError& e) {
        std::fprintf(stderr, "switchback: %s\n", e.what());
        return 2;
    }

    if (options.contentDir.empty()) options.contentDir = InstalledContent();
    if (options.benchmarkRenderSeconds) {
        options.bot = true;
        if (options.scene.empty()) options.scene = std::string(sb::ids::RunScene);
    }
    sb::RoadBot bot(options.botFrom);
    std::vector<sb::FrameDriver*> drivers;
    if (options.bot) drivers.push_back(&bot);

    if (options.headless) {
        sb::HeadlessBackend backend(options.frameLimit(), script);
        return sb::Runner::Run(options, backend, drivers);
    }
#ifdef SB_DESKTOP_FRONT_END
    sb::DesktopOptions desktop;
    desktop.fullscreen = options.fullscreen;
    if (options.windowWidth > 0) {
        desktop.width = options.windowWidth;
        desktop.height = options.windowHeight;
    }
    desktop.script = script;
    desktop.fixedStep = options.fixedStep;
    desktop.screenshotFile = options.screenshotFile;
    desktop.screenshotSeconds = options.seconds;
    if (options.benchmarkRenderSeconds) {
        desktop.vsync = false;
        desktop.benchmarkSeconds = options.benchmarkRenderSeconds;
    }
    sb::DesktopBackend backend(desktop);
    int code = sb::Runner::Run(options, backend, drivers);
    return code == 0 && !backend.screenshotOk() ? 1 : code;
#else
    std::fputs("switchback: the desktop front end is not built; use --headless\n", stderr);
    return 2;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return RunSwitchback(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "switchback: fatal: %s\n", e.what());
        return 1;
    }
}
