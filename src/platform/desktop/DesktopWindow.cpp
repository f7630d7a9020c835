/*
 * Brings up SDL video, a window and its GL context in that order, and takes them down in reverse.
 * Open calls Close when a step after the video start fails, so a failed Open leaves nothing
 * behind. The other methods use the window handle and expect Open to have succeeded.
 */
#include "platform/desktop/DesktopWindow.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/desktop/DesktopOptions.h"

namespace sb {

namespace {

constexpr float kDefaultDpi = 96.0f;
// Room left for the window's title bar and borders inside the usable area, in points.
constexpr int kDecorationAllowance = 48;

}  // namespace

DesktopWindow::~DesktopWindow() {
    Close();
}

// Needs a width and height above zero, which Open ensures. A maximum of zero or less sets no limit
// on that side. For 640 x 960 into 1366 x 720 the height decides: the scale is 0.75 and the result
// 480 x 720.
void DesktopWindow::FitInto(int& width, int& height, int maxWidth, int maxHeight) {
    double scale = 1.0;
    if (maxWidth > 0) scale = std::min(scale, static_cast<double>(maxWidth) / width);
    if (maxHeight > 0) scale = std::min(scale, static_cast<double>(maxHeight) / height);
    width = std::max(1, static_cast<int>(width * scale));
    height = std::max(1, static_cast<int>(height * scale));
}

bool DesktopWindow::HasDisplay() {
    // SDL would otherwise fall back to a driver that draws nowhere, and the game would run
    // unseen. A driver asked for by name is the user's choice.
    auto set = [](const char* name) {
        // A variable that is set but empty counts as unset.
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

bool DesktopWindow::Open(const DesktopOptions& options, const std::string& title, Log& log) {
    if (!HasDisplay()) {
        log.Error(
            "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset): use "
            "--headless, or run under a virtual display (xvfb-run -a switchback ...)");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log.Error("cannot open a window: {}", SDL_GetError());
        return false;
    }
    // Tells Close that there is a subsystem start to balance, even if no window gets made.
    videoStarted_ = true;

    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    int width = std::max(1, options.width), height = std::max(1, options.height);
    SDL_Rect usable;
    // If the bounds cannot be read, the requested size is used as it is.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        FitInto(width, height, usable.w, usable.h - kDecorationAllowance);
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, flags);
    if (!window_) {
        log.Error("cannot open a window: {}", SDL_GetError());
        Close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        log.Error("no OpenGL 3.3 core context: {}", SDL_GetError());
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // epoxy encodes the version as major times 10 plus minor, so 3.3 is 33. The query needs a
    // current context, hence its place after SDL_GL_MakeCurrent.
    if (epoxy_gl_version() < 33) {
        log.Error("OpenGL 3.3 needed, the driver gives {}.{}", epoxy_gl_version() / 10,
                  epoxy_gl_version() % 10);
        Close();
        return false;
    }
    // Applies to the current context, so it too has to follow SDL_GL_MakeCurrent.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    log.Info("window {}x{}, OpenGL {} ({})", width, height,
             reinterpret_cast<const char*>(glGetString(GL_VERSION)),
             reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

// The context goes before its window, and both before the video subsystem. Cleared handles make a
// second call, such as the destructor's, do nothing.
void DesktopWindow::Close() {
    if (context_) {
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted_ = false;
    }
}

void DesktopWindow::ToggleFullscreen() {
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

float DesktopWindow::Dpi() const {
    float ddpi = 0;
    int display = SDL_GetWindowDisplayIndex(window_);
    // A successful query can still report 0, which also falls through to the default.
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) {
        return ddpi;
    }
    return kDefaultDpi;
}

}  // namespace sb
