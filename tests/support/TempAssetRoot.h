#pragma once
// TempAssetRoot: a temporary asset root searched before the project's own, for the files a test writes;
// removed, and the roots restored, when it goes.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/data/Asset.h"

namespace gctest {

class TempAssetRoot {
public:
    TempAssetRoot() {
        dir_ = std::filesystem::temp_directory_path() /
               ("gatecrash-test-" + std::to_string(::getpid()) + "-" +
                std::to_string(reinterpret_cast<uintptr_t>(this)) + "-" + std::to_string(counter_++));
        std::filesystem::create_directories(dir_);
        saved_ = engine::Assets::Roots();
        auto roots = saved_;
        roots.insert(roots.begin(), dir_.string());
        engine::Assets::SetRoots(roots);
    }
    ~TempAssetRoot() {
        engine::Assets::SetRoots(saved_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    TempAssetRoot(const TempAssetRoot&) = delete;
    TempAssetRoot& operator=(const TempAssetRoot&) = delete;

    const std::filesystem::path& dir() const { return dir_; }
    /// Writes `text` to `rel` (a path under the root), making its folders.
    void Write(const std::string& rel, const std::string& text) const {
        const std::filesystem::path path = dir_ / rel;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

private:
    static inline int counter_ = 0;
    std::filesystem::path dir_;
    std::vector<std::string> saved_;
};

}  // namespace gctest
