// The language file reader, the string table and StringRead.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/ClassState.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "kit/text/LanguageManager.h"
#include "kit/text/LanguageTable.h"
#include "kit/text/Placeholders.h"
#include "kit/progress/SaveLoad.h"
#include "kit/progress/Settings.h"
#include "kit/text/StringRead.h"

using namespace Oskvane::GameKit;
using Cells = std::vector<std::string>;

namespace {

// Hands the strings back even when the read fails: EXPECT_TRUE records the failure with the
// reader's line and message but does not stop the test, so a following at() may throw on a missing
// key.
LanguageTable::Strings ReadOk(std::string_view text) {
    LanguageTable::Strings s;
    LanguageTable::ReadError e;
    EXPECT_TRUE(LanguageTable::Read(text, s, e)) << e.line << ": " << e.message;
    return s;
}

}  // namespace

// Empty cells follow two rules: a bare one vanishes and shifts the later cells left, while a
// quoted one keeps its place. So a row that leaves out a middle language has to write "" for it,
// or the next text lands under the wrong code.
TEST(LanguageTableParse, SplitsCellsByTheQuoteAndCommaRules) {
    struct Case {
        const char* line;
        Cells cells;
    } cases[] = {
        {"hello,Hello,Привет", {"hello", "Hello", "Привет"}},
        {"key,\"one, two\",three", {"key", "one, two", "three"}},
        {"\"a\",\"b\"", {"a", "b"}},
        {"a,,b", {"a", "b"}},                // unquoted empty cell: no cell
        {"a,\"\",b", {"a", "", "b"}},        // quoted empty cell: an empty text
        {",a,b", {"a", "b"}},                // leading empty cell dropped too
        {"a,b,", {"a", "b,"}},               // the last character always stays with its cell
        {"a,\"b", {"a", ""}},                // an open quote ends one short of the end
        {"a,\"bc", {"a", "b"}},
        {"a,b\"c\"", {"a", "c"}},            // a quote inside a cell drops what came before it
        {"x", {"x"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(LanguageTable::Parse(c.line), c.cells) << c.line;
}

TEST(LanguageTableRead, RowsMapTheHeadersCodesToTheirTexts) {
    // In these literals \\n is a backslash and an n, as a translator types it in the file. The
    // reader turns the pair into a line break in texts but not in keys.
    const auto s = ReadOk(
        "key,en,ru,de\n"
        "hello,Hello,Привет,Hallo\n"
        "short,Short\n"
        "multi,Two\\nlines,\"A, B\"\n"
        "key\\n,x\n");
    EXPECT_EQ(s.at("hello").at("ru"), "Привет");
    EXPECT_EQ(s.at("hello").at("de"), "Hallo");
    // A row may have fewer texts than the header has codes. The missing languages get no entry at
    // all, which is not the same as an entry with an empty text.
    EXPECT_EQ(s.at("short").size(), 1u);
    EXPECT_EQ(s.at("multi").at("en"), "Two\nlines");
    EXPECT_EQ(s.at("multi").at("ru"), "A, B");
    EXPECT_EQ(s.count("key\\n"), 1u);  // keys keep the two characters
}

TEST(LanguageTableRead, CrLfBlankAndShortLinesReadLikeTheirPlainForm) {
    const std::string plain = "key,en,ru\nhello,Hello,Привет\nbye,Bye,Пока\n";
    // Every line added here has at most two characters before its CR or line end: "ab", "xy" (the
    // junk behind the CR is cut off), two spaces, a last "z" with no newline. Such lines are
    // skipped without an error, even between rows.
    const std::string noisy = "key,en,ru\r\n\r\nab\r\n\nhello,Hello,Привет\r\nxy\r junk\n  \nbye,Bye,Пока\r\nz";
    EXPECT_EQ(ReadOk(plain), ReadOk(noisy));
    // Equality alone would also hold if both reads came back empty, so the row count is checked as
    // well.
    EXPECT_EQ(ReadOk(plain).size(), 2u);
}

TEST(LanguageTableRead, BrokenRowStopsReadingAndKeepsTheRowsBefore) {
    struct Case {
        const char* text;
        int line;
        size_t keptRows;
    } cases[] = {
        {"key,en,ru\na,A,Ä\nb,B,Б\na,again\nc,C\n", 4, 2},  // repeated key
        {"key,en,ru,en\na,A\n", 1, 0},                       // repeated language code
        {"key,en\na,A\nb,B,extra\nc,C\n", 3, 1},              // more texts than codes
        {"key,en\na,A\nb,\"x,y\",z\n", 3, 1},                // a quoted comma is one text, z is another
        {"\nkey,en\na,A\n", 2, 0},                            // the header is not the first line
    };
    for (const Case& c : cases) {
        // Fresh outputs for each case, so neither the rows nor the error line can be left over
        // from the case before.
        LanguageTable::Strings s;
        LanguageTable::ReadError e;
        EXPECT_FALSE(LanguageTable::Read(c.text, s, e)) << c.text;
        EXPECT_EQ(e.line, c.line) << c.text;
        EXPECT_FALSE(e.message.empty());
        EXPECT_EQ(s.size(), c.keptRows) << c.text;
    }
}

// Files that are no table at all used to read as a success with no rows, so
// every label silently showed its key.
TEST(LanguageTableRead, AFileThatCannotBeATableIsAnErrorNotAnEmptyTable) {
    using namespace std::string_literals;
    struct Case {
        // A std::string, not a const char*, because some cases contain NUL bytes. With the s
        // suffix the literal keeps its full length, where a plain pointer would end at the first
        // NUL.
        std::string text;
        int line;
        const char* words;
    } cases[] = {
        {"", 1, "empty"},
        {"\n\n  \nab\n", 1, "no header"},
        {"\r\n\r\n", 1, "no header"},
        {"\xFF\xFEk\0e\0y\0,\0e\0n\0\n\0"s, 1, "UTF-16"},  // little-endian with its mark
        {"\xFE\xFF\0k\0e\0y"s, 1, "UTF-16"},
        {"\0k\0e\0y\0,\0e\0n\0\n\0h\0i"s, 1, "NUL"},      // without a mark
        {"key,en\nhello,Hello\nbye,B\0y\0e\n"s, 3, "NUL"},
        {"key,en,ru\rhello,Hello,Привет\rbye,Bye,Пока\r", 1, "CR alone"},
    };
    for (const Case& c : cases) {
        LanguageTable::Strings s;
        LanguageTable::ReadError e;
        EXPECT_FALSE(LanguageTable::Read(c.text, s, e)) << engine::Log::Printable(c.text);
        EXPECT_EQ(e.line, c.line) << engine::Log::Printable(c.text);
        EXPECT_NE(e.message.find(c.words), std::string::npos) << e.message;
        EXPECT_TRUE(s.empty());
    }
    // Still tables: a header alone, and a last line cut at a CR with nothing behind it.
    EXPECT_TRUE(ReadOk("key,en,ru\n").empty());
    EXPECT_TRUE(ReadOk("key,en,ru\r").empty());
}

TEST(LanguageTableRead, SurvivesTruncatedBinaryAndHugeInput) {
    const std::string sample =
        "key,en,ru,tr\r\nplay,PLAY,ИГРАТЬ,OYNA\r\n\"quoted, key\",\"a, b\",c,\"\"\r\nnext,Next\\nLevel,Далее,İleri\r\n";
    // Tries every prefix, from the empty text to the whole sample, so the cut also falls inside
    // quotes, between CR and LF and in the middle of a UTF-8 letter. The result is ignored; the
    // read only has to return.
    for (size_t n = 0; n <= sample.size(); ++n) {
        LanguageTable::Strings s;
        LanguageTable::ReadError e;
        LanguageTable::Read(std::string_view(sample).substr(0, n), s, e);
    }
    // The fixed seed gives the same bytes on every run, so a failing round can be repeated.
    engine::Rng rng(1234);
    for (int round = 0; round < 200; ++round) {
        std::string bytes(static_cast<size_t>(rng.Range(0, 400)), '\0');
        for (char& b : bytes) b = static_cast<char>(rng.Range(0, 256));
        // Odd rounds get a proper header in front, which random bytes would hardly ever form by
        // themselves; even rounds leave the header to chance too.
        if (round % 2) bytes.insert(0, "key,en\n");
        LanguageTable::Strings s;
        LanguageTable::ReadError e;
        LanguageTable::Read(bytes, s, e);
    }
    // 200 000 rows and one 8 MB line.
    std::string huge = "key,en,ru\n";
    for (int i = 0; i < 200000; ++i) huge += "k" + std::to_string(i) + ",text " + std::to_string(i) + ",\"x, y\"\n";
    huge += "long," + std::string(8u << 20, 'w') + "\n";
    const auto s = ReadOk(huge);
    // The 200000 numbered rows plus the "long" one.
    EXPECT_EQ(s.size(), 200001u);
    EXPECT_EQ(s.at("k199999").at("ru"), "x, y");
    EXPECT_EQ(s.at("long").at("en").size(), 8u << 20);
}

// --- the table and StringRead ----------------------------------------------

namespace {

// A component with a "text" property, like the interface's texts.
struct TextBox : engine::Component {
    // A starting value that no table here contains, so a test can tell "never written" from
    // "written as an empty text".
    std::string text = "unset";
    bool SetStringProperty(std::string_view name, const std::string& value) override {
        if (name != "text") return false;
        text = value;
        return true;
    }
    bool GetStringProperty(std::string_view name, std::string& out) const override {
        if (name != "text") return false;
        out = text;
        return true;
    }
};
// Overrides neither string property method, so a StringRead aimed at it finds no "text" to write
// to.
struct NoText : engine::Component {};

// Saves, settings, the language table and the registered resources are static state shared by the
// whole process. SetUp therefore resets each of them and starts in "en" with no language file; a
// test supplies one through UseFile.
class LanguageManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("harrowmere-lang-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        // Has to come before SaveLoad::Init, so that the saves go to this test's own folder.
        engine::Platform::SetPersistentDataPath(dir.string());
        SaveLoad::ResetForTests();
        SaveLoad::Init();
        Settings::ResetForTests();
        LanguageManager::ResetForTests();
        engine::Resources::Unregister("languages");
        Settings::SetLangCode("en");
    }
    void TearDown() override {
        // The world ends first, while the static state its components use is still in place; the
        // folder is removed last, once the data path no longer points to it.
        world.Quit();
        engine::ResetClassState();
        engine::Resources::Unregister("languages");
        engine::Platform::SetPersistentDataPath("");
        std::filesystem::remove_all(dir);
    }
    // Registers the text before Init, which is what reads it. Anything that must influence the
    // first read, such as an override language, has to be set before this call.
    static void UseFile(std::string text) {
        engine::Resources::RegisterText("languages", std::move(text));
        LanguageManager::Init();
    }
    // A StringRead on its own object, aimed at a TextBox, started.
    StringRead& Shown(TextBox*& box, const std::string& id, StringRead::CaseTypes caseType = StringRead::CaseTypes::None,
                      std::string prefix = "", std::string postfix = "") {
        StringRead* sr = nullptr;
        // The fields are filled in inside Build, before the component starts. The frame below then
        // runs the start, which puts the first text in the box. Both objects belong to the world,
        // so the reference and box last only as long as they live there.
        world.Build([&] {
            engine::GameObject& go = world.CreateGameObject("label");
            box = &go.AddComponent<TextBox>();
            sr = &go.AddComponent<StringRead>();
            sr->target = box;
            sr->id = id;
            sr->caseType = caseType;
            sr->prefix = std::move(prefix);
            sr->postfix = std::move(postfix);
        });
        world.Frame(0.02f);
        return *sr;
    }
    std::filesystem::path dir;
    engine::World world;
};

// The ru text of "two" is a quoted empty cell, so it exists and is empty; unquoted, it would be
// missing.
const char* kTable = "key,en,ru\nhello,Hello,Привет\nmixed,MiXeD tExT,СмЕшАнНыЙ\ntwo,One\\nTwo,\"\"\n";

}  // namespace

TEST_F(LanguageManagerTest, AnswersInTheCurrentLanguageAndFallsBackToTheKey) {
    UseFile(kTable);
    Settings::SetLangCode("ru");
    EXPECT_EQ(LanguageManager::GetString("hello"), "Привет");
    // An empty text is a valid answer. The key is the fallback only when there is no entry.
    EXPECT_EQ(LanguageManager::GetString("two"), "");
    Settings::SetLangCode("en");
    EXPECT_EQ(LanguageManager::GetString("two"), "One\nTwo");

    engine::LogCapture log;
    // The table has no "de" column, so even the known key "hello" falls back to itself. Each
    // failed lookup logs one line that begins with the key.
    Settings::SetLangCode("de");
    EXPECT_EQ(LanguageManager::GetString("hello"), "hello");
    EXPECT_EQ(LanguageManager::GetString("absent"), "absent");
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].text.rfind("hello - ", 0), 0u) << log.Lines()[0].text;
    EXPECT_EQ(log.Lines()[1].text.rfind("absent - ", 0), 0u) << log.Lines()[1].text;
}

TEST_F(LanguageManagerTest, MissingFileIsSilentAndLoadedIsTrueFromInitOn) {
    engine::LogCapture log;
    EXPECT_FALSE(LanguageManager::IsLoaded());
    EXPECT_EQ(LanguageManager::GetString("play"), "play");  // before Init too
    EXPECT_EQ(log.Lines().size(), 1u);
    log.Clear();
    LanguageManager::Init();
    // Init without a registered file logs nothing; the one line before and the one after it come
    // from the failed lookups.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(LanguageManager::IsLoaded());
    EXPECT_EQ(LanguageManager::GetString("play"), "play");
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(LanguageManagerTest, BrokenFileLogsItsLineKeepsEarlierRowsAndRaisesNoReload) {
    int reloads = 0;
    LanguageManager::onReload.Add(&reloads, [&] { ++reloads; });
    engine::LogCapture log;
    UseFile("key,en\nhello,Hello\nhello,Again\nlater,Later\n");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find("line 3"), std::string::npos) << log.Lines()[0].text;
    EXPECT_EQ(LanguageManager::GetString("hello"), "Hello");
    EXPECT_EQ(LanguageManager::GetString("later"), "later");
    LanguageManager::Reload();
    // Covers both the Init inside UseFile and the explicit Reload: listeners hear nothing when the
    // file is broken, yet the rows kept still answer.
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(LanguageManager::GetString("hello"), "Hello");
}

TEST_F(LanguageManagerTest, OverrideForcesAndSavesTheLanguage) {
    // SetUp chose "en", so "ru" below can only come from this override.
    LanguageManager::SetOverrideLanguage(true, "ru");
    UseFile(kTable);
    EXPECT_EQ(Settings::LangCode(), "ru");
    EXPECT_EQ(LanguageManager::GetString("hello"), "Привет");
    // Drops what is held in memory and starts the saves again, so the "ru" that follows must have
    // been read from the saved settings.
    Settings::ResetForTests();
    SaveLoad::ResetForTests();
    SaveLoad::Init();
    EXPECT_EQ(Settings::LangCode(), "ru");
}

TEST_F(LanguageManagerTest, StringReadShowsAffixesAndChangesCaseOfTheWhole) {
    UseFile(kTable);
    TextBox* box = nullptr;
    StringRead& sr = Shown(box, "mixed", StringRead::CaseTypes::Upper, "lv. ", " ok");
    EXPECT_EQ(box->text, "LV. MIXED TEXT OK");
    sr.caseType = StringRead::CaseTypes::Lower;
    Settings::SetLangCode("ru");
    // With two arguments the second is the postfix: " ok" is replaced and the prefix "lv. " stays.
    // With three, as below, they are the prefix and then the postfix. Case is applied after
    // joining, so Ω becomes ω too.
    sr.Change("mixed", "Ω");
    EXPECT_EQ(box->text, "lv. смешанныйω");
    sr.Change("hello", "<", ">");
    EXPECT_EQ(box->text, "<привет>");
}

TEST(CaseRules, FollowTheLanguageOfTheText) {
    // The code picks the rules: under "tr" i pairs with İ and ı with I, while "en" gives a plain
    // I. Length may change, as ß becomes SS. A byte that is not UTF-8 turns into the replacement
    // character EF BF BD and the rest is still converted. The last literal is split so that c is
    // not read as part of the hex escape.
    struct Case {
        const char* text;
        const char* code;
        bool upper;
        const char* expected;
    } cases[] = {
        {"istanbul ıişi", "tr", true, "İSTANBUL IİŞİ"},
        {"İSTANBUL I", "tr", false, "istanbul ı"},
        {"istanbul", "en", true, "ISTANBUL"},
        {"straße", "de", true, "STRASSE"},
        {"élève à côté ñ ç ł", "fr", true, "ÉLÈVE À CÔTÉ Ñ Ç Ł"},
        {"ПРИВЕТ ЁЖ", "ru", false, "привет ёж"},
        {"ΟΔΟΣ", "", false, "οδος"},  // neutral rules still know final sigma
        {"ab\xff" "c", "en", true, "AB\xEF\xBF\xBD" "C"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.upper ? ToUpperCase(c.text, c.code) : ToLowerCase(c.text, c.code), c.expected) << c.text;
}

TEST_F(LanguageManagerTest, StringReadFollowsReloadsOnlyWhileEnabled) {
    UseFile(kTable);
    TextBox* box = nullptr;
    StringRead& sr = Shown(box, "hello");
    EXPECT_EQ(box->text, "Hello");
    Settings::SetLangCode("ru");
    LanguageManager::Reload();
    EXPECT_EQ(box->text, "Привет");
    sr.SetEnabled(false);
    Settings::SetLangCode("en");
    LanguageManager::Reload();
    EXPECT_EQ(box->text, "Привет");  // keeps its last text while disabled
    // Enabling looks the text up again, which makes up for the reload missed while disabled.
    sr.SetEnabled(true);
    EXPECT_EQ(box->text, "Hello");
}

TEST_F(LanguageManagerTest, StringReadDoesNothingBeforeStartWithoutATextPropertyOrATarget) {
    UseFile(kTable);
    TextBox* box = nullptr;
    StringRead* early = nullptr;
    StringRead* blind = nullptr;
    world.Build([&] {
        box = &world.CreateGameObject("label").AddComponent<TextBox>();
        // The readers sit on an object of their own, so they outlive the label when it is
        // destroyed further down.
        engine::GameObject& reader = world.CreateGameObject("reader");
        early = &reader.AddComponent<StringRead>();
        early->target = box;
        early->id = "hello";
        blind = &reader.AddComponent<StringRead>();
        blind->target = &reader.AddComponent<NoText>();
        blind->id = "hello";
    });
    EXPECT_EQ(box->text, "unset");  // enabled, not yet started
    world.Frame(0.02f);
    EXPECT_EQ(box->text, "Hello");

    // Figures set before the start show at once: a screen opening in this frame.
    TextBox* late = nullptr;
    StringRead* composed = nullptr;
    world.Build([&] {
        engine::GameObject& go = world.CreateGameObject("composed");
        late = &go.AddComponent<TextBox>();
        composed = &go.AddComponent<StringRead>();
        composed->target = late;
        // Called before the component has started. "Hello" has no {0}, so the figure "1" has
        // nowhere to go and the text shows unchanged, without a frame in between.
        composed->Format("hello", {"1"});
    });
    EXPECT_EQ(late->text, "Hello");
    engine::LogCapture log;
    // Neither call has an expectation of its own: a target without a text property just must not
    // bring the reader down.
    blind->Change("hello");
    LanguageManager::Reload();
    // Once the target is gone the reader keeps quiet: no lookups, no log.
    world.Destroy(box->gameObject());
    // Lets the destruction take effect before the log is cleared, so only calls made after the
    // target is gone are judged.
    world.Frame(0.02f);
    log.Clear();
    LanguageManager::Reload();
    early->Change("two");
    EXPECT_TRUE(log.Lines().empty());
}

TEST(Placeholders, PutEachFigureWhereItsLanguageWantsIt) {
    // {0} is "7" and {1} is "3"; {2} has no figure and stays as typed. Doubled braces are no
    // escape: in {{0}} the inner placeholder is filled and the outer pair stays.
    const std::vector<std::string> two = {"7", "3"};
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"LEVEL {0} COMPLETED!", "LEVEL 7 COMPLETED!"},
        {"{0}xFRAGS", "7xFRAGS"},
        {"{1} SAATTE {0}", "3 SAATTE 7"},       // the order is the text's
        {"{0}{0}", "77"},
        {"{2} {x} {} {0", "{2} {x} {} {0"},      // no such figure, not a placeholder: as typed
        {"{{0}}", "{7}"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FillPlaceholders(c.text, two), c.expected) << c.text;
    EXPECT_EQ(FillPlaceholders("LEVEL {0}", {}), "LEVEL {0}");
}

TEST(Placeholders, DecimalsTakeTheLanguagesMarkAndDropTrailingZerosWhenAsked) {
    // Trimming removes trailing zeros and then a mark left bare: 25.00 gives 25, 27.50 gives 27.5,
    // 26.25 stays. Without it 1.0 keeps both decimals, as 1,00.
    struct Case {
        double value;
        int decimals;
        bool trim;
        const char* mark;
        const char* expected;
    } cases[] = {
        {1.0404, 2, false, ".", "1.04"}, {1.0, 2, false, ",", "1,00"}, {1.44, 2, false, ",", "1,44"},
        {25.0, 2, true, ",", "25"},      {26.25, 2, true, ",", "26,25"}, {27.5, 2, true, ".", "27.5"},
        {1.005, 0, false, ",", "1"},     {-0.5, 1, false, ".", "-0.5"},  {1e300, 2, true, ".", nullptr},
    };
    for (const Case& c : cases) {
        const std::string out = FormatDecimal(c.value, c.decimals, c.trim, c.mark);
        // A null expected text stands for the 1e300 case, where only the length is checked: 1 and
        // 300 more digits make 301, with the decimals and the mark trimmed away.
        if (c.expected) EXPECT_EQ(out, c.expected) << c.value;
        else EXPECT_EQ(out.size(), 301u) << "every digit of a huge figure, no crash";
    }
    EXPECT_EQ(FormatDecimal(std::nan(""), 2, false, "."), "?");
}

TEST_F(LanguageManagerTest, StringReadPlacesItsFiguresAndKeepsThemAcrossAReload) {
    // The decimal mark is an ordinary row of the table. The ru mark is itself a comma, so it has
    // to be quoted to count as a cell.
    UseFile("key,en,ru\nlevel,LEVEL {0},УРОВЕНЬ {0}\ndecimal_mark,.,\",\"\n");
    TextBox* box = nullptr;
    StringRead& sr = Shown(box, "level");
    EXPECT_EQ(LanguageManager::DecimalMark(), ".");
    sr.Format("level", {"4"});
    EXPECT_EQ(box->text, "LEVEL 4");
    Settings::SetLangCode("ru");
    LanguageManager::Reload();
    EXPECT_EQ(box->text, "УРОВЕНЬ 4");
    EXPECT_EQ(LanguageManager::DecimalMark(), ",");
    // Planted by hand to reveal a write: a Format with the same id and figures must leave it
    // alone, and a new figure must replace it.
    box->text = "painted over";
    sr.Format("level", {"4"});  // unchanged: no refresh
    EXPECT_EQ(box->text, "painted over");
    sr.Format("level", {"5"});
    EXPECT_EQ(box->text, "УРОВЕНЬ 5");
    Settings::SetLangCode("de");  // not in the table: "." and no log
    // Unlike GetString, which logs a missing entry, DecimalMark falls back to "." silently.
    engine::LogCapture log;
    EXPECT_EQ(LanguageManager::DecimalMark(), ".");
    EXPECT_TRUE(log.Lines().empty());
}
