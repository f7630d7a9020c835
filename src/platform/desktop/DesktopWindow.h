#pragma once
// The game's window and its OpenGL 3.3 core context. Opens portrait (DesktopOptions size, scaled
// down to fit the display's usable area), resizable, optionally full screen.
#include <SDL.h>

#include <string>

namespace sb {

struct DesktopOptions;
class Log;

class DesktopWindow {
public:
    DesktopWindow() = default;
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Whether there is a display server to open a window on (or an SDL video driver named).
    static bool HasDisplay();
    // False (with a logged reason) when there is no display or no OpenGL 3.3 core context.
    bool Open(const DesktopOptions& options, const std::string& title, Log& log);
    void Close();

    void ToggleFullscreen();
    void Swap() { SDL_GL_SwapWindow(window_); }

    SDL_Window* window() const { return window_; }
    Uint32 windowId() const { return SDL_GetWindowID(window_); }
    // In screen points (what mouse events use).
    void WindowSize(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }
    // In pixels (what GL draws into).
    void DrawableSize(int& width, int& height) const {
        SDL_GL_GetDrawableSize(window_, &width, &height);
    }
    // Dots per inch of the window's display; 96 when SDL does not know.
    float Dpi() const;

    // The largest size of `width` × `height` proportions that fits into `maxWidth` × `maxHeight`
    // without growing past the requested size; never below 1 × 1.
    static void FitInto(int& width, int& height, int maxWidth, int maxHeight);

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool videoStarted_ = false;
};

}  // namespace sb
