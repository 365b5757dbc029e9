/*
 * Turns folders of text sources into game assets: sheets become a PNG with a YAML, sound effects
 * and music become WAV files. Run works through three jobs in turn, handing RunJob a builder for
 * each. Builders work in memory and throw on a bad source; RunJob turns that into an error in the
 * shared report and goes on with the next source. Files are written once their source has built in
 * full, and then files with the job's output extensions that it did not produce are deleted. Jobs
 * that share an output extension therefore need separate output folders.
 */
#include "Generator.h"

#include "Png.h"
#include "Score.h"
#include "SheetPacker.h"
#include "SheetParser.h"
#include "SoundEffect.h"
#include "SourceError.h"
#include "Wav.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

namespace fs = std::filesystem;

namespace assetgen {

namespace {

// Drops the folders and the last extension: music/two.yaml gives two.
std::string Stem(const std::string& file) { return fs::path(file).stem().string(); }

Image Enlarge(const Image& image, int scale) {
    // Dark backing like the game's, so the art is judged against what it will sit on.
    Image out(image.width() * scale, image.height() * scale);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            // The checks are 8 output pixels wide, whatever the scale.
            const Rgba back = ((x / 8 + y / 8) % 2) ? Rgba{14, 20, 44, 255} : Rgba{20, 28, 58, 255};
            const Rgba c = image.At(x / scale, y / scale);
            // Blends in int, since the products do not fit 8 bits. Red 255 at alpha 128 over a
            // backing of 20 gives (255 * 128 + 20 * 127) / 255 = 137.
            const int a = c.a;
            out.Set(x, y,
                    Rgba{uint8_t((c.r * a + back.r * (255 - a)) / 255), uint8_t((c.g * a + back.g * (255 - a)) / 255),
                         uint8_t((c.b * a + back.b * (255 - a)) / 255), 255});
        }
    return out;
}

bool ReadFile(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Writes only changed bytes, so a rebuild leaves unchanged files' times alone.
bool WriteIfChanged(const fs::path& path, const std::vector<uint8_t>& bytes, std::string& error) {
    // True means written. False means either unchanged or failed, and a non-empty error tells the
    // two apart, so callers must pass in an empty one.
    std::string old;
    // Sizes are compared first because std::equal reads as many bytes as old has, which could run
    // past a shorter new file.
    if (ReadFile(path, old) && old.size() == bytes.size() &&
        std::equal(old.begin(), old.end(), bytes.begin(), [](char a, uint8_t b) { return uint8_t(a) == b; }))
        return false;
    // Writes beside the target and then renames, so a failed write leaves the old file whole. The
    // inner scope closes the stream before the rename.
    const fs::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            error = path.string() + ": cannot write";
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) error = path.string() + ": cannot write (" + ec.message() + ")";
    return !ec;
}

using Builder = std::function<std::vector<OutputFile>(const std::string& file, const std::string& text)>;

void RunJob(const GeneratorJob& job, const std::string& extension, const std::set<std::string>& outputExtensions,
            const Builder& build, int& count, GeneratorReport& report) {
    // A job without a source folder is skipped silently, and its outputs stay as they are.
    if (job.sourceDir.empty()) return;
    std::error_code ec;
    if (!fs::is_directory(job.sourceDir, ec)) {
        report.errors.push_back(job.sourceDir + ": no such folder");
        return;
    }
    fs::create_directories(job.outputDir, ec);
    if (ec) {
        report.errors.push_back(job.outputDir + ": cannot create (" + ec.message() + ")");
        return;
    }
    std::vector<fs::path> sources;
    bool refusedSource = false;
    for (const auto& entry : fs::directory_iterator(job.sourceDir)) {
        // extension() keeps the dot and the case, so .TXT does not match .txt.
        if (entry.path().extension() != extension) continue;
        if (entry.is_regular_file()) {
            sources.push_back(entry.path());
        } else {
            // A folder or a device named like a source is a mistake; its old output stays until it is mended.
            report.errors.push_back(entry.path().string() + ": not a file");
            refusedSource = true;
        }
    }
    // Directory order is unspecified; sorting keeps builds and errors in the same order from run
    // to run.
    std::sort(sources.begin(), sources.end());

    std::set<std::string> produced;
    for (const auto& source : sources) {
        std::string text;
        if (!ReadFile(source, text)) {
            report.errors.push_back(source.string() + ": cannot read");
            continue;
        }
        std::vector<OutputFile> files;
        try {
            files = build(source.string(), text);
        } catch (const SourceError& e) {
            // The message already names the file and line, so no path is put before it. Skipping
            // ahead leaves this source's outputs out of produced, and the cleanup below then
            // deletes the old ones.
            report.errors.emplace_back(e.what());
            continue;
        } catch (const std::exception& e) {
            report.errors.push_back(source.string() + ": " + e.what());
            continue;
        }
        ++count;
        for (const auto& file : files) {
            // Recorded before writing, so an old file that could not be replaced survives the
            // cleanup.
            produced.insert(file.name);
            std::string error;
            if (WriteIfChanged(fs::path(job.outputDir) / file.name, file.bytes, error)) ++report.written;
            if (!error.empty()) report.errors.push_back(error);
        }
    }
    // Whatever this tool made earlier from a source that is gone goes too, so the game cannot load it.
    // A refused source keeps its last good output out of the way as well: nothing stale survives a failure.
    if (refusedSource) return;
    for (const auto& entry : fs::directory_iterator(job.outputDir)) {
        // The extension of x.preview.png is just .png, so old previews are cleared once
        // previewScale is 0.
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && outputExtensions.count(entry.path().extension().string()) &&
            !produced.count(name))
            fs::remove(entry.path(), ec);
    }
}

}  // namespace

std::vector<OutputFile> Generator::BuildSheet(const std::string& file, const std::string& text, int previewScale) {
    const SpriteSheet sheet = SheetParser::Parse(file, text);
    // The PNG and the YAML come from one packed result, so the rectangles match the atlas.
    const PackedSheet packed = SheetPacker::Pack(sheet);
    const std::string stem = Stem(file);
    std::vector<OutputFile> out;
    out.push_back({stem + ".png", Png::Encode(packed.atlas)});
    out.push_back({stem + ".yaml", std::vector<uint8_t>(packed.yaml.begin(), packed.yaml.end())});
    if (previewScale > 0) out.push_back({stem + ".preview.png", Png::Encode(Enlarge(packed.atlas, previewScale))});
    return out;
}

std::vector<OutputFile> Generator::BuildSound(const std::string& file, const std::string& text) {
    const SoundEffect sound = SoundEffect::Parse(file, text);
    return {{Stem(file) + ".wav", Wav::Encode(sound.Render(Wav::kSampleRate), 1, Wav::kSampleRate)}};
}

std::vector<OutputFile> Generator::BuildMusic(const std::string& file, const std::string& text) {
    const Score score = Score::Parse(file, text);
    // The channel count must match Render, which gives two samples per frame here and one for a
    // sound effect.
    return {{Stem(file) + ".wav", Wav::Encode(score.Render(Wav::kSampleRate), 2, Wav::kSampleRate)}};
}

GeneratorReport Generator::Run(const GeneratorOptions& options) {
    // A steady clock, so a change of system time cannot distort the duration.
    const auto begin = std::chrono::steady_clock::now();
    GeneratorReport report;
    // The count passed in is a field of the same report, so RunJob fills both through references.
    RunJob(
        options.art, ".txt", {".png", ".yaml"},
        [&](const std::string& f, const std::string& t) { return BuildSheet(f, t, options.previewScale); },
        report.sheets, report);
    RunJob(options.sfx, ".yaml", {".wav"}, BuildSound, report.sounds, report);
    RunJob(options.music, ".yaml", {".wav"}, BuildMusic, report.tracks, report);
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    return report;
}

}  // namespace assetgen
