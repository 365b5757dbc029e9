#pragma once
// The gatecrash command line. Parse never exits: it returns the options or an error text for the usage.
#include <optional>
#include <string>
#include <vector>

namespace app {

struct FrameFile {
    int frame = 0;
    std::string file;
};

struct CommandLine {
    bool headless = false;
    bool touch = false;
    std::string scene;  ///< name, build index or FILE.yaml; empty: build index 0
    unsigned seed = 0;
    int frames = -1;  ///< -1: run until quit (windowed) ; headless default 600
    std::string inputFile;
    std::vector<FrameFile> dumps;
    std::vector<FrameFile> screenshots;
    std::vector<std::string> traceObjects;
    std::string traceFile;
    std::string logFile;
    std::string settingsFile;  ///< empty: the per-user settings file when windowed, none when headless
    int windowWidth = 1280;
    int windowHeight = 720;
    bool help = false;

    /// Parses argv; on a bad or unknown option returns nullopt and sets `error`.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};

}  // namespace app
