/*
 * Checks that a MappedFile exposes a file's exact bytes, hands its mapping over when moved, and
 * reports a missing or empty file through the error string. The fixture gives each test a scratch
 * directory, where Write puts a file and returns the path to open.
 */
#include "engine/platform/MappedFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace {

using engine::MappedFile;

class MappedFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at once out of each other's directory.
        dir = std::filesystem::temp_directory_path() / ("gc_mapped_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Write(const std::string& name, const std::string& bytes) {
        // The temporary stream closes at the end of this statement, so the bytes are written
        // before the path is returned.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    }
    std::filesystem::path dir;
};

TEST_F(MappedFileTest, HoldsTheFilesBytesAfterAMove) {
    // The explicit length keeps the zero byte and what follows; without it the string would stop
    // after "font".
    const std::string bytes("font\0data\xff", 10);
    std::string error;
    MappedFile a(Write("f.ttf", bytes), error);
    ASSERT_EQ(a.size(), bytes.size()) << error;
    MappedFile b = std::move(a);
    // Moved from, it holds nothing, so it never unmaps what `b` now holds.
    EXPECT_TRUE(a.empty() && a.data() == nullptr);  // NOLINT(bugprone-use-after-move)
    ASSERT_EQ(b.size(), bytes.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data()), b.size()), bytes);
    b = MappedFile();  // releases the mapping
    EXPECT_TRUE(b.empty());
}

TEST_F(MappedFileTest, AMissingOrEmptyFileIsEmptyAndSaysWhich) {
    for (const std::string& path : {(dir / "none.ttf").string(), Write("empty.ttf", "")}) {
        std::string error;
        MappedFile f(path, error);
        EXPECT_TRUE(f.empty()) << path;
        EXPECT_EQ(f.data(), nullptr) << path;
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
}

}  // namespace
