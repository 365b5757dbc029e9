/*
 * Turns the text of a dialog file into checked entries that DialogSystem can carry out without
 * parsing again. Parse cuts the text at line breaks and copies each non-empty piece; a piece that
 * starts with a control sign goes through ReadControl, which fills the fields for its kind with
 * the help of the number readers in dialogtext. A piece ends up either in lines or, with what is
 * wrong described, in problems, so one bad control line does not stop the rest.
 */
#include "game/dialog/DialogScript.h"

#include <charconv>
#include <cmath>

namespace dialogtext {

namespace {
std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}
}  // namespace

bool ParseFloat(std::string_view s, float& out) {
    s = TrimBlanks(s);
    if (s.empty()) return false;
    float v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
    // The whole text must be used up: in fixed format from_chars stops at the e of "1e3", so that
    // is refused rather than read as 1. It does accept inf and nan, which the last test turns
    // away. A failure leaves out untouched.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool ParseInt(std::string_view s, int& out) {
    s = TrimBlanks(s);
    if (s.empty()) return false;
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    out = v;
    return true;
}

}  // namespace dialogtext

namespace {

// Fills the control fields of a "@", "#" or "$" line; returns what is wrong with it, or "".
std::string ReadControl(DialogLine& l, int timelineCount) {
    // The caller has made sure that l.text is not empty. body is a view into it, so l.text must
    // stay unchanged while this runs.
    std::string_view body = std::string_view(l.text).substr(1);
    switch (l.text[0]) {
        case '@': {
            l.kind = DialogLineKind::Camera;
            size_t colon = body.find(':');
            if (colon == std::string_view::npos) return "a camera line is @NAME:PRIORITY";
            l.cameraName = std::string(body.substr(0, colon));
            std::string_view rest = body.substr(colon + 1);
            // "@Cam:20:x" gives the name Cam and the priority 20. Only the number is trimmed, so a
            // blank before the first colon becomes part of the name.
            rest = rest.substr(0, rest.find(':'));  // later parts are ignored
            if (!dialogtext::ParseInt(rest, l.priority))
                return "the camera priority '" + std::string(rest) + "' is not a whole number";
            return "";
        }
        case '#': {
            l.kind = DialogLineKind::Speed;
            if (!dialogtext::ParseFloat(body, l.speed))
                return "the typing speed '" + std::string(body) + "' is not a number of seconds";
            if (l.speed < 0 || l.speed > DialogScript::kMaxTextSpeed)
                return "the typing speed " + std::string(body) + " is outside 0 to 1 seconds per character";
            return "";
        }
        default: {
            l.kind = DialogLineKind::Timeline;
            if (!dialogtext::ParseInt(body, l.timeline))
                return "the timeline '" + std::string(body) + "' is not a whole number";
            if (timelineCount <= 0) return "a timeline line, but the dialog box has no timelines";
            if (l.timeline < 0 || l.timeline >= timelineCount)
                return "timeline " + std::to_string(l.timeline) + " is not one of the box's " +
                       std::to_string(timelineCount) + " (0 to " + std::to_string(timelineCount - 1) + ")";
            return "";
        }
    }
}

}  // namespace

DialogScript DialogScript::Parse(std::string_view text, const std::string& file, int timelineCount) {
    DialogScript script;
    int line = 1;
    size_t i = 0, n = text.size();
    while (i <= n) {
        size_t end = text.find_first_of("\r\n", i);
        if (end == std::string_view::npos) end = n;
        if (end > i) {
            DialogLine l;
            l.text = std::string(text.substr(i, end - i));
            l.line = line;
            std::string problem;
            if (l.text[0] == '@' || l.text[0] == '#' || l.text[0] == '$') problem = ReadControl(l, timelineCount);
            if (problem.empty()) script.lines.push_back(std::move(l));
            else
                script.problems.push_back(file + ":" + std::to_string(line) + ": " + problem + "; the line is skipped");
        }
        // Text that ends in a line break comes round once more with i equal to n; the piece is
        // then empty, adds nothing, and the loop leaves here.
        if (end >= n) break;
        // CR LF is one line break; a lone CR or LF is one too.
        if (text[end] == '\r' && end + 1 < n && text[end + 1] == '\n') ++end;
        ++line;
        i = end + 1;
    }
    return script;
}
