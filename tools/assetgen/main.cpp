// assetgen: builds the game's PNG sheets and WAV sounds and music from their text sources.
#include "Generator.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// Returns the exit status for a bad command line, 2, so callers can return it directly; failed
// generation gives 1.
int Usage() {
    std::fprintf(stderr,
                 "usage: assetgen [--art SRC OUT] [--sfx SRC OUT] [--music SRC OUT] [--preview SCALE] [--stamp FILE]\n"
                 "  art SRC/*.txt -> OUT/NAME.png + NAME.yaml; sfx and music SRC/*.yaml -> OUT/NAME.wav\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    assetgen::GeneratorOptions options;
    std::string stamp;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the two directories after the flag and leaves i on the second, so the loop's ++i
        // lands on the next flag. With argc 4 and i 1, i + 2 is 3 and both exist; with argc 3 it
        // refuses.
        auto job = [&](assetgen::GeneratorJob& j) {
            if (i + 2 >= argc) return false;
            j.sourceDir = argv[++i];
            j.outputDir = argv[++i];
            return true;
        };
        if (arg == "--art") {
            if (!job(options.art)) return Usage();
        } else if (arg == "--sfx") {
            if (!job(options.sfx)) return Usage();
        } else if (arg == "--music") {
            if (!job(options.music)) return Usage();
        } else if (arg == "--preview" && i + 1 < argc) {
            // atoi gives 0 for text that isn't a number, which the range check turns away.
            options.previewScale = std::atoi(argv[++i]);
            if (options.previewScale < 1 || options.previewScale > 32) return Usage();
        } else if (arg == "--stamp" && i + 1 < argc) {
            stamp = argv[++i];
        } else {
            return Usage();
        }
    }
    const assetgen::GeneratorReport report = assetgen::Generator::Run(options);
    for (const auto& error : report.errors) std::fprintf(stderr, "%s\n", error.c_str());
    std::printf("assetgen: %d sheets, %d sounds, %d music tracks; %d files written in %.2f s\n", report.sheets,
                report.sounds, report.tracks, report.written, report.seconds);
    // Errors end the run before the stamp is touched, so a new stamp means that no error was
    // reported.
    if (!report.errors.empty()) return 1;
    if (!stamp.empty()) {
        std::ofstream out(stamp, std::ios::trunc);
        out << "generated\n";
    }
    return 0;
}
