#include "app/MainLoop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <memory>
#include <utility>

namespace app {

#ifdef __EMSCRIPTEN__
namespace {
struct Loop {
    std::function<bool()> frame;
    std::function<void()> done;
};

void Tick(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    if (loop->frame()) return;
    emscripten_cancel_main_loop();
    std::unique_ptr<Loop> owned(loop);
    owned->frame = nullptr;
    if (owned->done) owned->done();
}
}  // namespace

void RunMainLoop(std::function<bool()> frame, std::function<void()> done) {
    // 0 frames a second: the browser's display rate (requestAnimationFrame); no simulated infinite loop,
    // so the caller returns and the page keeps running.
    emscripten_set_main_loop_arg(Tick, new Loop{std::move(frame), std::move(done)}, 0, 0);
}
#else
// By value for the browser's loop, which keeps both.
void RunMainLoop(std::function<bool()> frame,
                 std::function<void()> done) {  // NOLINT(performance-unnecessary-value-param)
    while (frame()) {}
    frame = nullptr;
    if (done) done();
}
#endif

}  // namespace app
