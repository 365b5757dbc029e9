// Any text as an input script: refused with a data error or parsed, never anything else.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/data/DataError.h"
#include "engine/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        engine::InputScript::Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt");
    } catch (const engine::DataError&) {}
    return 0;
}
