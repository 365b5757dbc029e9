/*
 * Turns the text of an input script into a sorted list of events. Parse splits each line into
 * words, treats a scene line as the start of a new section, and gives every other line a frame and
 * one of four kinds. A line that does not fit its form throws with its line number. Action and key
 * names are not checked here; InputSystem::SetScript resolves them later.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/data/DataError.h"

namespace engine {
namespace {
// Action values and screen positions: finite, and within what a screen or a stick can give.
bool ToFloat(const std::string& s, float& out) {
    // The whole word has to be a number: "1x" leaves the end pointer on the x and is refused, and
    // isfinite turns away "inf" and "nan".
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return !s.empty() && end && *end == '\0' && std::isfinite(out) && std::fabs(out) <= 1e6f;
}
bool ToInt(const std::string& s, int& out) {
    char* end = nullptr;
    // strtol returns the limit of long on overflow, which the range check refuses, so the cast to
    // int always fits.
    long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || !end || *end != '\0' || v < 0 || v > 100000000) return false;
    out = static_cast<int>(v);
    return true;
}
}  // namespace

InputScript InputScript::Parse(const std::string& text, const std::string& file) {
    InputScript script;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream ls(line);
        std::vector<std::string> w;
        for (std::string t; ls >> t;) w.push_back(t);
        // A # counts as a comment only at the start of the first word; after an event it is an
        // extra word and fails the size check.
        if (w.empty() || w[0][0] == '#') continue;
        // Throws, so the code after a failed check does not run and may rely on the word count.
        auto fail = [&](const std::string& m) { throw DataError::At(file, lineNo, 1, m); };
        if (w[0] == "scene") {
            if (w.size() != 2) fail("expected 'scene NAME'");
            script.sections.push_back(w[1]);
            continue;
        }
        InputEvent e;
        // Events before any scene line get section 0, those after the first scene line get 1, and
        // so on.
        e.section = static_cast<int>(script.sections.size());
        if (!ToInt(w[0], e.frame)) fail("expected a frame number, got '" + w[0] + "'");
        if (w.size() < 2) fail("expected an action, 'key' or 'touch' after the frame");
        // The words quit, key and touch are tested first, so an action with one of these names
        // cannot be scripted.
        if (w[1] == "quit") {
            if (w.size() != 2) fail("expected 'FRAME quit'");
            e.kind = InputEvent::Kind::Quit;
        } else if (w[1] == "key") {
            if (w.size() != 4 || (w[3] != "down" && w[3] != "up")) fail("expected 'FRAME key NAME down|up'");
            e.kind = InputEvent::Kind::Key;
            e.name = w[2];
            e.phase = w[3] == "down" ? InputEvent::Phase::Down : InputEvent::Phase::Up;
        } else if (w[1] == "touch") {
            if (w.size() != 6) fail("expected 'FRAME touch ID down|move|up X Y'");
            e.kind = InputEvent::Kind::Touch;
            if (!ToInt(w[2], e.touchId)) fail("expected a touch id, got '" + w[2] + "'");
            if (w[3] == "down") e.phase = InputEvent::Phase::Down;
            else if (w[3] == "move") e.phase = InputEvent::Phase::Move;
            else if (w[3] == "up") e.phase = InputEvent::Phase::Up;
            else fail("expected down, move or up, got '" + w[3] + "'");
            if (!ToFloat(w[4], e.value.x) || !ToFloat(w[5], e.value.y)) fail("expected touch X Y in pixels");
        } else {
            if (w.size() != 3) fail("expected 'FRAME ACTION VALUE'");
            e.kind = InputEvent::Kind::Action;
            e.name = w[1];
            // The comma decides the kind of value: "1" sets x alone, while "1,0" is split into x =
            // 1 and y = 0 and marked as a vector.
            auto comma = w[2].find(',');
            if (comma == std::string::npos) {
                if (!ToFloat(w[2], e.value.x)) fail("expected a value, got '" + w[2] + "'");
            } else {
                e.isVector = true;
                if (!ToFloat(w[2].substr(0, comma), e.value.x) || !ToFloat(w[2].substr(comma + 1), e.value.y))
                    fail("expected a vector X,Y, got '" + w[2] + "'");
            }
        }
        script.events.push_back(std::move(e));
    }
    // InputSystem consumes events from the front and stops at the first that is not due, so this
    // order is required. Stability keeps a down before its up when both are on the same frame.
    std::stable_sort(script.events.begin(), script.events.end(), [](auto& a, auto& b) {
        return a.section != b.section ? a.section < b.section : a.frame < b.frame;
    });
    return script;
}

InputScript InputScript::Load(const std::string& path) {
    std::error_code ec;
    // The error_code form reports failure by returning false instead of throwing, so a missing
    // path and a directory both end in the DataError below.
    if (!std::filesystem::is_regular_file(path, ec))
        throw DataError(path + ":1:1: the input script is not a readable file");
    std::ifstream f(path);
    if (!f) throw DataError(path + ":1:1: cannot open the input script");
    std::stringstream ss;
    ss << f.rdbuf();
    return Parse(ss.str(), path);
}

}  // namespace engine
