// Any text as an art, sound or music source (the kind chosen when built): refused with a source error or
// built, within the generator's caps on size and time.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Generator.h"
#include "SourceError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
#if defined(FUZZ_ART)
        assetgen::Generator::BuildSheet("fuzz.txt", text);
#elif defined(FUZZ_SOUND)
        assetgen::Generator::BuildSound("fuzz.yaml", text);
#else
        assetgen::Generator::BuildMusic("fuzz.yaml", text);
#endif
    } catch (const assetgen::SourceError&) {}
    return 0;
}
