// Dialog scripts as the loader reads them: one entry per non-empty line whatever the line endings, control
// lines checked when the script loads (a malformed one reported with its file and line, then left out),
// numbers read the same in every locale; and every script the game ships reads clean.
#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/data/Asset.h"
#include "engine/data/TextAsset.h"
#include "game/dialog/DialogScript.h"
#include "game/dialog/DialogSystem.h"

namespace {

std::vector<std::string> Texts(const DialogScript& s) {
    std::vector<std::string> out;
    for (auto& l : s.lines) out.push_back(l.text);
    return out;
}

TEST(DialogScript, SplitsAtEveryLineEndingAndDropsBlankLinesButTrimsNothing) {
    DialogScript lf = DialogScript::Parse("Watchdog\n  Hello there \n#0.05\nBye", "a.txt", 0);
    DialogScript crlf = DialogScript::Parse("Watchdog\r\n\r\n  Hello there \r\n\r\n#0.05\r\nBye\r\n", "a.txt", 0);
    DialogScript mixed = DialogScript::Parse("\n\rWatchdog\r  Hello there \n\n#0.05\r\n\rBye", "a.txt", 0);
    std::vector<std::string> expected{"Watchdog", "  Hello there ", "#0.05", "Bye"};
    EXPECT_EQ(Texts(lf), expected);
    EXPECT_EQ(Texts(crlf), expected);
    EXPECT_EQ(Texts(mixed), expected);
    // Lines are numbered as an editor shows them: CR LF is one break.
    EXPECT_EQ(crlf.lines[1].line, 3);
    EXPECT_EQ(crlf.lines[3].line, 6);
    EXPECT_TRUE(lf.problems.empty());
}

TEST(DialogScript, ReadsEveryKindOfLine) {
    DialogScript s = DialogScript::Parse(
        "@BossCam:20\n@BossCam:5:ignored\n#0.05\n# 1 \n#0\n$0\n$2\nWatchdog\n你好，世界", "k.txt", 3);
    ASSERT_TRUE(s.problems.empty()) << s.problems.front();
    ASSERT_EQ(s.lines.size(), 9u);
    EXPECT_EQ(s.lines[0].kind, DialogLineKind::Camera);
    EXPECT_EQ(s.lines[0].cameraName, "BossCam");
    EXPECT_EQ(s.lines[0].priority, 20);
    EXPECT_EQ(s.lines[1].priority, 5);
    EXPECT_EQ(s.lines[2].kind, DialogLineKind::Speed);
    EXPECT_FLOAT_EQ(s.lines[2].speed, 0.05f);
    EXPECT_FLOAT_EQ(s.lines[3].speed, 1.f);
    EXPECT_FLOAT_EQ(s.lines[4].speed, 0.f);
    EXPECT_EQ(s.lines[5].kind, DialogLineKind::Timeline);
    EXPECT_EQ(s.lines[6].timeline, 2);
    EXPECT_EQ(s.lines[7].kind, DialogLineKind::Words);
    EXPECT_EQ(s.lines[8].kind, DialogLineKind::Words);
}

TEST(DialogScript, ReportsMalformedControlLinesWithFileAndLineAndLeavesThemOut) {
    struct Case {
        const char* line;
        int timelines;
    };
    for (const Case& c :
         {Case{"@BossCam", 1}, Case{"@BossCam:high", 1}, Case{"@BossCam:", 1}, Case{"@BossCam:2.5", 1}, Case{"#", 1},
          Case{"#fast", 1}, Case{"#0,05", 1}, Case{"#-1", 1}, Case{"#inf", 1}, Case{"#nan", 1}, Case{"#1e-2", 1},
          Case{"#2", 1}, Case{"#0.05s", 1}, Case{"$", 1}, Case{"$one", 1}, Case{"$-1", 1}, Case{"$1", 1}, Case{"$0", 0},
          Case{"$99999999999999999999", 1}}) {
        SCOPED_TRACE(c.line);
        DialogScript s =
            DialogScript::Parse(std::string("Hello\n\n") + c.line + "\nBye", "dialogs/bad.txt", c.timelines);
        EXPECT_EQ(Texts(s), (std::vector<std::string>{"Hello", "Bye"}));
        ASSERT_EQ(s.problems.size(), 1u);
        EXPECT_EQ(s.problems[0].rfind("dialogs/bad.txt:3: ", 0), 0u) << s.problems[0];
    }
}

TEST(DialogScript, NumbersDoNotFollowTheLocale) {
    // A locale with a decimal comma, where one is installed; the reading must not change either way.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = old ? old : "C";
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE"})
        if (std::setlocale(LC_NUMERIC, name)) break;
    DialogScript s = DialogScript::Parse("#0.25\n#0,25", "l.txt", 0);
    std::setlocale(LC_NUMERIC, saved.c_str());
    ASSERT_EQ(s.lines.size(), 1u);
    EXPECT_FLOAT_EQ(s.lines[0].speed, 0.25f);
    EXPECT_EQ(s.problems.size(), 1u);
}

TEST(DialogScript, EveryScriptOfTheGameLoadsWithoutAProblemAndFitsTheBox) {
    int scripts = 0;
    for (auto& entry : std::filesystem::directory_iterator(engine::Assets::SourceFolder() + "/dialogs")) {
        if (entry.path().extension() != ".txt") continue;
        std::string name = "dialogs/" + entry.path().filename().string();
        SCOPED_TRACE(name);
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        auto asset = engine::TextAsset::FromBytes(bytes, name, error);
        ASSERT_TRUE(asset) << error;
        // Which timelines exist is the scene's business; here only the form of each line counts.
        DialogScript script = DialogScript::Parse(asset->text, name, INT_MAX);
        EXPECT_TRUE(script.problems.empty()) << script.problems.front();
        EXPECT_FALSE(script.lines.empty());
        for (auto& line : script.lines)
            EXPECT_LE(engine::utf8::CodePointCount(line.text), static_cast<size_t>(DialogSystem::kLongLine))
                << line.text;
        ++scripts;
    }
    EXPECT_GE(scripts, 5);
}

}  // namespace
