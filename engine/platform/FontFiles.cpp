/*
 * Turns a font role into a file path. The browser build checks a fixed packed path; other builds
 * ask fontconfig for its best match and keep it only when the family name contains the expected
 * text. Either way, failure gives an empty string.
 */
#include "engine/platform/FontFiles.h"

#ifdef __EMSCRIPTEN__
#include <filesystem>
#else
#include <fontconfig/fontconfig.h>
#endif

namespace engine {
namespace {

#ifndef __EMSCRIPTEN__
std::string AskFontconfig(const char* family, const char* mustContain) {
    if (!FcInit()) return "";
    std::string path;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    // Both substitutions have to come before FcFontMatch, which expects the configuration's rules
    // and the defaults already filled in.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    if (FcPattern* match = FcFontMatch(nullptr, pat, &result)) {
        FcChar8* file = nullptr;
        FcChar8* fam = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch) {
            // fontconfig always answers with something; only take the family asked for.
            std::string got = reinterpret_cast<const char*>(fam);
            if (got.find(mustContain) != std::string::npos) path = reinterpret_cast<const char*>(file);
        }
        // The file and family strings belong to the match, so path must hold its own copy by now.
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return path;
}
#endif

}  // namespace

std::string FindFontFile(FontRole role) {
#ifdef __EMSCRIPTEN__
    // Written by tools/web/subset_fonts.py and packed with the page.
    std::string path = role == FontRole::Primary ? "/fonts/primary.ttf" : "/fonts/fallback.ttf";
    // With an error_code, a failed lookup yields false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) ? path : "";
#else
    return role == FontRole::Primary ? AskFontconfig("WenQuanYi Micro Hei", "WenQuanYi")
                                     : AskFontconfig("DejaVu Sans", "DejaVu");
#endif
}

}  // namespace engine
