#pragma once
// A small streaming JSON writer for state dumps: deterministic output, no allocation beyond the string.
#include <string>
#include <string_view>

namespace engine {

class JsonWriter {
public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(std::string_view k);
    void String(std::string_view s);
    void Number(double v);
    void Int(long long v);
    void Bool(bool b);
    void Null();
    const std::string& str() const { return out_; }

private:
    void Separate();
    void Escaped(std::string_view s);
    std::string out_;
    bool needComma_ = false;
    bool afterKey_ = false;
    int depth_ = 0;
};

}  // namespace engine
