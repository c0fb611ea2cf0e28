// What the log shows on the terminal.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"

using namespace engine;
using namespace std::string_literals;

// A damaged file's bytes quoted in a warning must not reach the terminal as
// they are: escapes could recolour or clear it, and broken UTF-8 garbles it.
TEST(Log, TerminalTextEscapesControlsAndBytesThatAreNotUtf8) {
    struct Case {
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain ASCII, with \\n as two characters", "plain ASCII, with \\n as two characters"},
        {"Привет 日本語 ✓ 😀", "Привет 日本語 ✓ 😀"},                      // printable UTF-8 stays
        {"red \x1b[31m bell \a", "red \\x1b[31m bell \\x07"},
        {"nul\0tab\tcr\rlf\ndel\x7f"s, "nul\\x00tab\\x09cr\\x0dlf\\x0adel\\x7f"},
        {"latin-1 caf\xe9!", "latin-1 caf\\xe9!"},                            // a stray lead byte
        {"cont \x80\xbf", "cont \\x80\\xbf"},                                  // stray continuations
        {"cut \xe6\x97", "cut \\xe6\\x97"},                                    // a sequence cut short
        {"overlong \xc0\xaf \xe0\x80\xaf", "overlong \\xc0\\xaf \\xe0\\x80\\xaf"},
        {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
        {"beyond \xf4\x90\x80\x80", "beyond \\xf4\\x90\\x80\\x80"},
        {"c1 \xc2\x9b" "2J", "c1 \\xc2\\x9b2J"},                              // CSI as one C1 control
        {"nbsp \xc2\xa0.", "nbsp \xc2\xa0."},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Log::Printable(c.text), c.shown) << c.shown;
}

TEST(Log, CapturesKeepTheTextAsWritten) {
    LogCapture capture;
    Log::SetEcho(false);
    Log::Warning("key '\x1b[2J\xff'");
    Log::SetEcho(true);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].text, "key '\x1b[2J\xff'");
}
