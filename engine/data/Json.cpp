/*
 * Builds JSON text by appending to one string, with Separate putting the comma, line break and
 * indent in front of keys and values. Begin and End calls must pair up and a Key must be followed
 * by its value, as nothing checks this.
 */
#include "engine/data/Json.h"

#include <cmath>
#include <cstdio>

namespace engine {

// For an object with a = 1 and b = 2, both keys start a new line with one space, b gets a comma
// before that, and the values follow their colons directly.
void JsonWriter::Separate() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (needComma_) out_ += ',';
    if (depth_ > 0) {
        out_ += '\n';
        out_.append(static_cast<size_t>(depth_), ' ');
    }
}
void JsonWriter::BeginObject() {
    Separate();
    out_ += '{';
    ++depth_;
    needComma_ = false;
}
void JsonWriter::EndObject() {
    --depth_;
    out_ += '}';
    needComma_ = true;
}
void JsonWriter::BeginArray() {
    Separate();
    out_ += '[';
    ++depth_;
    needComma_ = false;
}
void JsonWriter::EndArray() {
    --depth_;
    out_ += ']';
    needComma_ = true;
}
void JsonWriter::Key(std::string_view k) {
    Separate();
    Escaped(k);
    out_ += ':';
    afterKey_ = true;
    needComma_ = false;
}
void JsonWriter::String(std::string_view s) {
    Separate();
    Escaped(s);
    needComma_ = true;
}
void JsonWriter::Escaped(std::string_view s) {
    out_ += '"';
    for (char c : s) {
        switch (c) {
            case '"': out_ += "\\\""; break;
            case '\\': out_ += "\\\\"; break;
            case '\n': out_ += "\\n"; break;
            case '\t': out_ += "\\t"; break;
            case '\r': out_ += "\\r"; break;
            default:
                // The cast keeps UTF-8 bytes out of this branch where char is signed, since they
                // would be negative there.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out_ += buf;
                } else {
                    out_ += c;
                }
        }
    }
    out_ += '"';
}
void JsonWriter::Number(double v) {
    Separate();
    // JSON has no way to write NaN or infinity.
    if (!std::isfinite(v)) {
        out_ += "null";
        needComma_ = true;
        return;
    }
    char buf[32];
    // Six significant digits are kept, so 1234567 is written as 1.23457e+06. Int writes whole
    // numbers exactly.
    std::snprintf(buf, sizeof buf, "%.6g", v);
    out_ += buf;
    needComma_ = true;
}
void JsonWriter::Int(long long v) {
    Separate();
    out_ += std::to_string(v);
    needComma_ = true;
}
void JsonWriter::Bool(bool b) {
    Separate();
    out_ += b ? "true" : "false";
    needComma_ = true;
}
void JsonWriter::Null() {
    Separate();
    out_ += "null";
    needComma_ = true;
}

}  // namespace engine
