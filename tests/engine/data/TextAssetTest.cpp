// Text assets (dialog scripts): found by name under assets/, refused when too big or not UTF-8 (with the
// line and column of the first bad byte), and read without a byte-order mark.
#include <gtest/gtest.h>

#include <string>

#include "engine/data/Asset.h"
#include "engine/data/TextAsset.h"

namespace {

using engine::TextAsset;

// Feeds raw bytes to TextAsset and checks the text kept or the error given, then loads a real
// script by name through the asset store. The last test covers the UTF-8 helpers that step through
// a string by code point.
TEST(TextAsset, CleanTextKeepsEveryByteButALeadingByteOrderMark) {
    struct Case {
        const char* name;
        std::string bytes, text;
    };
    // Only the first mark goes: a second one right behind it is kept as text. Line endings are not
    // converted, and empty input gives a valid, empty asset.
    for (const Case& c :
         {Case{"plain", "Hello\r\nworld\n", "Hello\r\nworld\n"}, Case{"byte-order mark", "\xEF\xBB\xBFHello", "Hello"},
          Case{"mark only once", "\xEF\xBB\xBF\xEF\xBB\xBFx", "\xEF\xBB\xBFx"},
          Case{"Chinese", "你好，世界", "你好，世界"}, Case{"four-byte", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
          Case{"empty", "", ""}}) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto a = TextAsset::FromBytes(c.bytes, "dialogs/x.txt", error);
        ASSERT_TRUE(a) << error;
        EXPECT_EQ(a->text, c.text);
    }
}

TEST(TextAsset, RefusesTextThatIsNotUtf8AtItsLineAndColumn) {
    struct Case {
        const char* name;
        std::string bytes, where;
    };
    // Columns count code points, not bytes: the cut-off sequence follows one three-byte character
    // and is reported at column 2, not 4. The position is where the bad sequence starts.
    for (const Case& c :
         {Case{"stray continuation byte", "ok\nab\x80", "x.txt:2:3:"},
          Case{"cut-off sequence at the end", "你\xE5\xA5", "x.txt:1:2:"},
          Case{"overlong slash", "\xC0\xAF", "x.txt:1:1:"}, Case{"overlong three-byte", "\xE0\x80\xAF", "x.txt:1:1:"},
          Case{"surrogate", "a\xED\xA0\x80", "x.txt:1:2:"}, Case{"past U+10FFFF", "\xF4\x90\x80\x80", "x.txt:1:1:"},
          Case{"Latin-1", "caf\xE9\n", "x.txt:1:4:"}}) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(TextAsset::FromBytes(c.bytes, "x.txt", error));
        // rfind with position 0 can match only at the start, so the error must begin with the
        // place.
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << error;
        EXPECT_NE(error.find("not valid UTF-8"), std::string::npos) << error;
    }
}

TEST(TextAsset, RefusesAFileLargerThanTheCap) {
    std::string error;
    EXPECT_TRUE(TextAsset::FromBytes(std::string(TextAsset::kMaxBytes, 'a'), "big.txt", error));
    // The cap itself is still accepted; one byte more is refused.
    EXPECT_FALSE(TextAsset::FromBytes(std::string(TextAsset::kMaxBytes + 1, 'a'), "big.txt", error));
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;
}

TEST(TextAsset, LoadsByNameFromTheAssetsAndIsNamedByItsFile) {
    std::string error;
    auto a = engine::Assets::Load<TextAsset>("dialogs/intro_move", error);
    ASSERT_TRUE(a) << error;
    EXPECT_EQ(a->name, "dialogs/intro_move");
    // The full name keeps its folder, while resourceName is only the last part.
    EXPECT_EQ(a->resourceName(), "intro_move");
    EXPECT_FALSE(a->text.empty());
    EXPECT_FALSE(engine::Assets::Load<TextAsset>("dialogs/no_such_script", error));
    // A name that climbs out of the assets folder finds nothing.
    EXPECT_FALSE(engine::Assets::Load<TextAsset>("../CMakeLists", error));
}

TEST(Utf8, StepsAndCountsByCodePoint) {
    // The characters take 1, 3, 4 and 1 bytes, so they start at 0, 1, 4 and 8, and the string ends
    // at 9.
    std::string s = "a你\xF0\x9F\x98\x80z";
    EXPECT_EQ(engine::utf8::CodePointCount(s), 4u);
    EXPECT_EQ(engine::utf8::NextCodePoint(s, 0), 1u);
    EXPECT_EQ(engine::utf8::NextCodePoint(s, 1), 4u);
    EXPECT_EQ(engine::utf8::NextCodePoint(s, 4), 8u);
    EXPECT_EQ(engine::utf8::NextCodePoint(s, 8), 9u);
    // At the end the position stays put, so a loop has to compare it with the size to stop.
    EXPECT_EQ(engine::utf8::NextCodePoint(s, 9), 9u);
}

}  // namespace
