#pragma once
// Generator: turns every art, sound and music source of a folder into its built files. A file is written
// only when its bytes change, and built files whose source is gone are removed.
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct OutputFile {
    std::string name;  ///< file name within the output folder ("hero.png")
    std::vector<uint8_t> bytes;
};

struct GeneratorJob {
    std::string sourceDir;
    std::string outputDir;
};

struct GeneratorOptions {
    GeneratorJob art, sfx, music;  ///< an empty sourceDir skips that kind
    int previewScale = 0;          ///< above 0, also writes SHEET.preview.png enlarged this many times
};

struct GeneratorReport {
    int sheets = 0, sounds = 0, tracks = 0;
    int written = 0;                  ///< files whose bytes changed
    std::vector<std::string> errors;  ///< "file:line: reason", one per refused source
    double seconds = 0;
};

class Generator {
public:
    /// SHEET.png and SHEET.yaml (and the preview when asked) from an art source's text.
    static std::vector<OutputFile> BuildSheet(const std::string& file, const std::string& text, int previewScale = 0);
    /// NAME.wav, 16-bit mono 44100 Hz, from a sound description.
    static std::vector<OutputFile> BuildSound(const std::string& file, const std::string& text);
    /// NAME.wav, 16-bit stereo 44100 Hz, one seamless loop, from a score.
    static std::vector<OutputFile> BuildMusic(const std::string& file, const std::string& text);

    /// Builds every source of the three folders (art *.txt, sfx and music *.yaml), sorted by name.
    static GeneratorReport Run(const GeneratorOptions& options);
};

}  // namespace assetgen
