#pragma once
// Screen: the size of what the game draws into, in pixels (the window's drawable size, or the headless
// --window size, 1280x720 by default).
namespace engine {

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    /// Set by the window on resize and by the render system at start-up; sizes below 1 are ignored.
    static void SetSize(int width, int height);

private:
    static inline int width_ = 1280;
    static inline int height_ = 720;
};

}  // namespace engine
