// The game's language table as shipped: embedded byte for byte, readable,
// and complete for every label in every shipped language.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "content/Languages.h"
#include "engine/core/Resources.h"
#include "kit/text/LanguageManager.h"
#include "kit/text/LanguageTable.h"
#include "kit/text/StringRead.h"

using namespace Harrowmere::Content;
namespace GameKit = Oskvane::GameKit;

namespace {

// Each code here must have a text in every row, and a row may hold no other language, so a
// language added to the table has to be added here too.
const char* const kShipped[] = {"en", "ru", "de", "es", "fr", "it", "pl", "pt", "tr"};

// A failed read is reported with its line and message but does not stop the caller, which goes on
// with whatever the reader left in the table.
GameKit::LanguageTable::Strings Table() {
    GameKit::LanguageTable::Strings s;
    GameKit::LanguageTable::ReadError e;
    EXPECT_TRUE(GameKit::LanguageTable::Read(LanguagesCsv(), s, e)) << "line " << e.line << ": " << e.message;
    return s;
}

}  // namespace

TEST(Languages, EmbeddedTextIsTheSourceFileAndIsRegistered) {
    const char* root = std::getenv("HARROWMERE_SOURCE_DIR");
    ASSERT_NE(root, nullptr);
    // Binary mode keeps line ends as they are on disk; a translated line end would break the byte
    // comparison below.
    std::ifstream in(std::string(root) + "/content/languages.csv", std::ios::binary);
    ASSERT_TRUE(in);
    const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(LanguagesCsv(), file);

    // Cleared first, so that the asset loaded below can only come from the call to
    // RegisterLanguages.
    engine::Resources::Unregister("languages");
    RegisterLanguages();
    const auto asset = engine::Resources::LoadText("languages");
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->text, file);
    engine::Resources::Unregister("languages");
}

TEST(Languages, EveryLabelHasATextInEveryShippedLanguageAndNothingElseIsInTheTable) {
    const auto table = Table();
    std::set<std::string> labels(GameKit::LanguageManager::LangCodes.begin(), GameKit::LanguageManager::LangCodes.end());
    for (const char* code : kShipped) ASSERT_TRUE(labels.count(code)) << code;

    std::set<std::string> keys;
    for (std::string_view label : Labels::All) {
        keys.emplace(label);
        const auto row = table.find(label);
        ASSERT_NE(row, table.end()) << label;
        for (const char* code : kShipped) {
            const auto text = row->second.find(code);
            ASSERT_NE(text, row->second.end()) << label << " " << code;
            EXPECT_FALSE(text->second.empty()) << label << " " << code;
            // This bars the straight double quote from label texts altogether, even one correctly
            // escaped in the CSV.
            EXPECT_EQ(text->second.find('"'), std::string::npos) << label << " " << code;
        }
        // All nine codes were found above, so an equal size leaves no room for a tenth language.
        EXPECT_EQ(row->second.size(), std::size(kShipped)) << label;
    }
    EXPECT_EQ(keys.size(), Labels::All.size());  // no label named twice
    for (const auto& [key, texts] : table) EXPECT_TRUE(keys.count(key)) << "unlisted key " << key;
}

TEST(Languages, LabelsTakeTheirLanguagesCapitals) {
    const auto table = Table();
    // Turkish raises i to the dotted İ, where the usual mapping gives I, so the language code
    // matters here.
    EXPECT_EQ(GameKit::ToUpperCase(table.at("vibration").at("tr"), "tr"), "TİTREŞİM");
    EXPECT_EQ(GameKit::ToUpperCase(table.at("restart").at("ru"), "ru"), "ЕЩЁ РАЗ");
    EXPECT_EQ(GameKit::ToUpperCase(table.at("next").at("pt"), "pt"), "PRÓXIMO");
    EXPECT_EQ(table.at("tutorial_window").at("en"), "Two identical soldiers\nmerge into a stronger one!");
}

// A translation places the English text's figures and colour tags, each
// as often: a figure left out would vanish from the screen.
TEST(Languages, EveryTranslationHoldsTheEnglishTextsPlaceholdersAndTags) {
    const auto table = Table();
    // Collects marks with their repeats but without their order: a translation may move {0} behind
    // {1}, yet using {0} once where English has it twice fails.
    auto marks = [](const std::string& text) {
        std::multiset<std::string> found;
        for (const char* mark : {"{0}", "{1}", "{2}", "</color>"})
            for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) found.insert(mark);
        // The colour value is part of the mark: <color=red> is kept as "<color=red", so a changed
        // colour counts as a difference.
        for (size_t at = text.find("<color="); at != std::string::npos; at = text.find("<color=", at + 1))
            found.insert(text.substr(at, text.find('>', at) - at));
        return found;
    };
    for (const auto& [key, texts] : table)
        for (const char* code : kShipped) EXPECT_EQ(marks(texts.at(code)), marks(texts.at("en"))) << key << " " << code;
    // Two empty sets would also compare equal; this known count shows that the marks are really
    // found.
    EXPECT_EQ(marks(table.at("income_offer").at("en")).size(), 4u);
}
