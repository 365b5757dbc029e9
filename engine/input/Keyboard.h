#pragma once
// Keyboard: which keys are held, and which went down or up in the current frame. Keys are SDL scancodes;
// data and gameplay name them ("Escape", "UpArrow", "W", "Space"), resolved to a key once at wake.
// Written only by the InputSystem (SDL key events, input-script "key" lines, Inject).
#include <array>
#include <cstdint>
#include <string_view>

namespace engine {

class Keyboard {
public:
    static constexpr int kKeyCount = 512;

    /// The keyboard of the running game; nullptr when no runtime (or no input system) is running.
    static Keyboard* current();
    /// Key of a name ("Escape", "UpArrow", "DownArrow", "LeftArrow", "RightArrow", "A".."Z", "Digit0".."Digit9",
    /// "Space", "Enter", "LeftShift", "F1"...); -1 when unknown. Case-sensitive.
    static int KeyFromName(std::string_view name);
    /// The name KeyFromName accepts for a key, or "" for keys without one.
    static std::string_view NameOf(int key);

    bool IsHeld(int key) const { return Valid(key) && held_[key]; }
    /// Went down in this frame (also when it went up again in the same frame).
    bool WasPressedThisFrame(int key) const { return Valid(key) && pressFrame_[key] == frame_; }
    /// Went up in this frame.
    bool WasReleasedThisFrame(int key) const { return Valid(key) && releaseFrame_[key] == frame_; }
    /// By name; looks the name up on every call, so cache KeyFromName in per-frame code.
    bool IsHeld(std::string_view name) const { return IsHeld(KeyFromName(name)); }
    bool WasPressedThisFrame(std::string_view name) const { return WasPressedThisFrame(KeyFromName(name)); }
    bool WasReleasedThisFrame(std::string_view name) const { return WasReleasedThisFrame(KeyFromName(name)); }
    bool anyKeyHeld() const { return heldCount_ > 0; }

    // ---- the input system's side ----
    /// Sets a key; returns true when its state changed.
    bool SetKey(int key, bool down);
    /// Lets every held key go (the window lost focus).
    void ReleaseAll();
    /// The frame whose input is being gathered: stamps presses and answers "this frame".
    void SetFrame(int frame) { frame_ = frame; }

private:
    static bool Valid(int key) { return key >= 0 && key < kKeyCount; }
    std::array<bool, kKeyCount> held_{};
    std::array<int, kKeyCount> pressFrame_ = Never();
    std::array<int, kKeyCount> releaseFrame_ = Never();
    static std::array<int, kKeyCount> Never() {
        std::array<int, kKeyCount> a;
        a.fill(-1);
        return a;
    }
    int frame_ = 1;
    int heldCount_ = 0;
};

}  // namespace engine
