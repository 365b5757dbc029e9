/*
 * Turns the argument strings into a CommandLine in one pass from left to right, checking the form
 * of each value but opening no file. Parse sends whole numbers through ToInt and FRAME:FILE pairs
 * through FrameAndFile; the first refusal ends the pass with an empty result and a message in
 * `error`. A repeated option replaces its earlier value, while dumps, screenshots and traced
 * objects add up.
 */
#include "app/CommandLine.h"

#include <cstdlib>

namespace app {
namespace {
// `out` is written only on success. strtoll clamps a number too big for long long to the type's
// limit, which lies outside the ranges passed here, so overflow is refused by the range test
// without reading errno.
bool ToInt(const std::string& s, long long lo, long long hi, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    // `*end` is the first character strtoll could not use, so "12abc" is refused although it
    // starts with a number.
    if (!end || *end || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool FrameAndFile(const std::string& v, FrameFile& out) {
    // The first colon splits, so the file part may hold more of them: "120:C:/a.png" gives frame
    // 120 and file "C:/a.png".
    auto colon = v.find(':');
    if (colon == std::string::npos || colon + 1 >= v.size()) return false;
    long long f = 0;
    if (!ToInt(v.substr(0, colon), 0, 100000000, f)) return false;
    out.frame = static_cast<int>(f);
    out.file = v.substr(colon + 1);
    return true;
}
}  // namespace

const char* CommandLine::Usage() {
    return "usage: gatecrash [--headless] [--scene NAME|INDEX|FILE.yaml] [--seed N] [--frames N] [--input FILE]\n"
           "                 [--dump-state FRAME:FILE.json]... [--trace OBJECTS:FILE.csv]\n"
           "                 [--screenshot FRAME:FILE.png]... [--log FILE] [--window WxH] [--touch]\n"
           "                 [--settings FILE]\n";
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine c;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like, even one starting with dashes. It moves
        // the loop's own `i`, so the value is not read again as an option; `a` still refers to the
        // option and can be named in the error.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        if (a == "--headless") c.headless = true;
        else if (a == "--touch") c.touch = true;
        else if (a == "--help" || a == "-h") c.help = true;
        else if (a == "--scene") {
            if (!value(c.scene)) return std::nullopt;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            // The upper bound is the largest 32-bit unsigned value, so the cast below does not
            // wrap.
            if (!ToInt(v, 0, 4294967295LL, n)) {
                error = "--seed takes a whole number, got '" + v + "'";
                return std::nullopt;
            }
            c.seed = static_cast<unsigned>(n);
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            // Zero is accepted and stays distinct from the default -1, which stands for no limit
            // given.
            if (!ToInt(v, 0, 100000000, n)) {
                error = "--frames takes a whole number, got '" + v + "'";
                return std::nullopt;
            }
            c.frames = static_cast<int>(n);
        } else if (a == "--input") {
            if (!value(c.inputFile)) return std::nullopt;
        } else if (a == "--log") {
            if (!value(c.logFile)) return std::nullopt;
        } else if (a == "--settings") {
            if (!value(c.settingsFile)) return std::nullopt;
        } else if (a == "--dump-state" || a == "--screenshot") {
            if (!value(v)) return std::nullopt;
            FrameFile ff;
            if (!FrameAndFile(v, ff)) {
                error = a + " takes FRAME:FILE, got '" + v + "'";
                return std::nullopt;
            }
            (a == "--dump-state" ? c.dumps : c.screenshots).push_back(ff);
        } else if (a == "--trace") {
            if (!value(v)) return std::nullopt;
            auto colon = v.find(':');
            if (colon == std::string::npos || colon == 0 || colon + 1 >= v.size()) {
                error = "--trace takes OBJECT[,OBJECT...]:FILE.csv, got '" + v + "'";
                return std::nullopt;
            }
            std::string list = v.substr(0, colon);
            c.traceFile = v.substr(colon + 1);
            size_t start = 0;
            // `<=` lets a trailing comma reach the empty-name test: for "A," the second round
            // starts at 2, the list's size, where substr gives an empty string. "A,B" yields A,
            // then B, and leaves at the break.
            while (start <= list.size()) {
                size_t comma = list.find(',', start);
                std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
                if (name.empty()) {
                    error = "--trace has an empty object name";
                    return std::nullopt;
                }
                c.traceObjects.push_back(name);
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
        } else if (a == "--window") {
            if (!value(v)) return std::nullopt;
            auto x = v.find('x');
            long long w = 0, h = 0;
            // For "1280x720" the split is at 4. A second x, as in "1280x720x2", stays in the
            // height and makes ToInt refuse it.
            if (x == std::string::npos || !ToInt(v.substr(0, x), 64, 16384, w) ||
                !ToInt(v.substr(x + 1), 64, 16384, h)) {
                error = "--window takes WxH (e.g. 1280x720), got '" + v + "'";
                return std::nullopt;
            }
            c.windowWidth = static_cast<int>(w);
            c.windowHeight = static_cast<int>(h);
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    // Help comes back as a flag like the others, so a bad option after --help is still an error.
    return c;
}

}  // namespace app
