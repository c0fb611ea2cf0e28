// Every screen of the game scene in every shipped language, headless at
// 540 x 960: no text a player sees is left in English (names, numbers and
// each language's own words that English shares aside), none is a key or
// an unfilled placeholder, and none is wider or taller than its box once
// wrapped as the renderer wraps it; no shop button's "!" marker covers its
// caption, at 540 x 960 and at 1080 x 1920.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/GameSceneRun.h"
#include "content/Languages.h"
#include "content/Screens.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelController.h"
#include "game/inventory/Inventory.h"
#include "kit/progress/Settings.h"
#include "kit/text/LanguageManager.h"
#include "kit/text/LanguageTable.h"
#include "kit/text/StringRead.h"

using namespace engine;
using namespace Harrowmere;
using namespace Oskvane::GameKit;
namespace controls = Harrowmere::Content::Controls;

namespace {

const char* const kShipped[] = {"en", "ru", "de", "es", "fr", "it", "pl", "pt", "tr"};

// Words English shares with a language, each a word of that language
// ("Total" in Spanish, "Vibration" in German and French, "h" for hours).
const std::map<std::string, std::set<std::string>> kSharedWords = {
    {"de", {"IN", "LEVEL", "LV", "PASSIVE", "VIBRATION", "ZOMBIES"}},
    {"es", {"H", "TOTAL"}},
    {"fr", {"ABSENCE", "BONUS", "H", "TOTAL", "VIBRATION", "ZOMBIES"}},
    {"it", {"BONUS", "H", "IN"}},
    {"pl", {"H"}},
    {"pt", {"H", "TOTAL"}},
};

std::string Plain(const ui::Text& t) {
    std::string all;
    for (const ui::TextRun& r : t.Runs()) all += r.text;
    return all;
}

// The words of a text in capitals: runs of letters, digits and marks breaking them.
std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> out;
    std::string word;
    auto flush = [&] {
        if (!word.empty()) out.push_back(ToUpperCase(word, ""));
        word.clear();
    };
    for (size_t i = 0; i < text.size();) {
        const size_t start = i;
        const std::uint32_t c = DecodeUtf8(text, i);
        // Letters: ASCII ones, and every code point past Latin-1's signs
        // (× and the quotes are not letters).
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
        if (letter) word.append(text.substr(start, i - start));
        else flush();
    }
    flush();
    return out;
}

class ScreenTexts : public content_test::GameSceneRun {
protected:
    void SetUp() override {
        GameSceneRun::SetUp();
        LanguageTable::ReadError error;
        ASSERT_TRUE(LanguageTable::Read(Content::LanguagesCsv(), table, error)) << error.message;
        for (const auto& [key, texts] : table) {
            keys.insert(key);
            for (const std::string& w : Words(texts.at("en"))) english.insert(w);
        }
        for (std::string_view name : LanguageManager::LangNames) names.insert(std::string(name));
    }

    // The scene from a saved point: level index, coins, upgrade levels,
    // soldiers bought, hours away.
    void Start(int level, int coins, int damage = 0, int income = 0, int bought = 1, int hoursAway = 0) {
        test_support::StartFromProgress({level, coins, damage, income, kNow - hoursAway * kHour, false});
        Inventory::Data().boughtSoldiers = bought;
        LoadGameScene();
        WaitForPlay();
    }
    void Click(const char* name) {
        const auto c = Content::FindControl(world, name);
        ASSERT_TRUE(c) << name << " is not shown";
        ClickAt(c->rect.center());
    }

    // The screen as it stands, in each shipped language in turn, English first.
    void CheckEveryLanguage(const std::string& screen) {
        shownInEnglish.clear();
        for (const char* code : kShipped) {
            Settings::SetLangCode(code);
            LanguageManager::Reload();
            Frames(1);
            Check(screen, code);
            // The renderer's font is baked at one pixel size: the large window scales it.
            Input::SetScreenSize({1080.0f, 1920.0f});
            Frames(1);
            ExpectMarkersClear(screen + " at 1080 x 1920 in " + code);
            Input::SetScreenSize({540.0f, 960.0f});
            Frames(1);
        }
        Settings::SetLangCode("en");
        LanguageManager::Reload();
        Frames(1);
    }

    void Check(const std::string& screen, const std::string& code) {
        int shown = 0;
        for (const ui::Text* t : world.FindObjectsOfType<ui::Text>()) {
            if (!t->isActiveAndEnabled() || t->text().empty()) continue;
            ++shown;
            const std::string text = Plain(*t);
            const std::string where = screen + " in " + code + ": \"" + text + "\" (" + t->gameObject().name() + ")";
            EXPECT_EQ(keys.count(text), 0u) << where << " is a key of the table";
            EXPECT_EQ(text.find("{0}"), std::string::npos) << where << " has a figure missing";
            EXPECT_EQ(text.find("{1}"), std::string::npos) << where << " has a figure missing";
            if (code == "en") {
                for (const std::string& w : Words(text)) shownInEnglish[t].insert(w);
            } else if (!names.count(text)) {
                ExpectNoEnglish(*t, text, code, where);
            }
            ExpectFits(*t, where);
        }
        EXPECT_GT(shown, 0) << screen;
        ExpectMarkersClear(screen + " in " + code);
    }

    // A shop button's marker, shown or hidden (it shows as the coins come),
    // lies off its caption's drawn text.
    void ExpectMarkersClear(const std::string& where) {
        for (const ui::Text* t : world.FindObjectsOfType<ui::Text>()) {
            const Transform* caption = t->transform().parent();
            if (!t->isActiveAndEnabled() || !caption || caption->gameObject().name() != "Caption") continue;
            const Transform* marker = caption->parent() ? caption->parent()->Find("Marker") : nullptr;
            if (!marker) continue;
            const ui::Rect text = DrawnBox(*t), dot = marker->gameObject().GetComponent<ui::RectTransform>()->ScreenRect();
            const bool overlap = text.x < dot.x + dot.width && dot.x < text.x + text.width &&
                                 text.y < dot.y + dot.height && dot.y < text.y + text.height;
            EXPECT_FALSE(overlap) << where << ": the marker of " << caption->parent()->gameObject().name()
                                  << " covers \"" << Plain(*t) << "\"";
        }
    }

    // English is what the table has in English, and what the same label
    // showed in English: a text the game wrote past the table stays the same.
    void ExpectNoEnglish(const ui::Text& t, const std::string& text, const std::string& code, const std::string& where) {
        const auto shared = kSharedWords.find(code);
        const auto same = shownInEnglish.find(&t);
        for (const std::string& w : Words(text)) {
            const bool isEnglish = english.count(w) || (same != shownInEnglish.end() && same->second.count(w));
            if (isEnglish && (shared == kSharedWords.end() || !shared->second.count(w)))
                ADD_FAILURE() << where << " has the English word " << w;
        }
    }

    // As the interface pass lays it out: the font scaled to the label's
    // size on the canvas, wrapped at spaces to the box's width.
    void ExpectFits(const ui::Text& t, const std::string& where) {
        if (!t.rectTransform() || !t.gameObject().GetComponentInParent<ui::Canvas>()) return;
        // The label's own font: the renderer's fallback is another face, narrower.
        ASSERT_TRUE(Resources::Load<Font>(t.font())) << where << ": its font \"" << t.font() << "\" is not loaded";
        const ui::Rect box = t.rectTransform()->ScreenRect(), drawn = DrawnBox(t);
        EXPECT_LE(drawn.width, box.width + 0.5f) << where << " is wider than its box: " << drawn.width << " > " << box.width;
        EXPECT_LE(drawn.height, box.height + 0.5f)
            << where << " is taller than its box: " << drawn.height << " > " << box.height;
    }

    // Where the interface pass draws a label's text: measured as it wraps,
    // placed in its box by its alignment; the box itself without its font.
    static ui::Rect DrawnBox(const ui::Text& t) {
        const ui::Rect box = t.rectTransform()->ScreenRect();
        const ui::Canvas* canvas = t.gameObject().GetComponentInParent<ui::Canvas>();
        const std::shared_ptr<Font> font = Resources::Load<Font>(t.font());
        if (!canvas || !font) return box;
        const float scale = static_cast<float>(t.fontSize()) * canvas->scaleFactor() / font->pixelHeight();
        const Vector2 size = font->Measure(font->Wrap(Plain(t), box.width / scale)) * scale;
        const int a = static_cast<int>(t.alignment());
        const float ax = (a % 3) * 0.5f, ay = (a / 3) * 0.5f;
        return {box.x + ax * (box.width - size.x), box.y + (1.0f - ay) * (box.height - size.y), size.x, size.y};
    }

    LanguageTable::Strings table;
    std::set<std::string> keys, english, names;
    std::map<const ui::Text*, std::set<std::string>> shownInEnglish;  // the screen's labels, in English
};

TEST_F(ScreenTexts, TheFirstLevelAndItsRun) {
    Start(0, 0);
    CheckEveryLanguage("the first level");
    Input::FeedKey(Key::Enter, true);  // no finger on the stick: the steering hint shows
    Frames(1);
    Input::FeedKey(Key::Enter, false);
    Frames(1);
    ASSERT_EQ(GameController::GameState(), GameStates::Game);
    ASSERT_TRUE(world.Find("SteerHint")->activeInHierarchy());
    CheckEveryLanguage("the run's hint");
}

// Far into the game, with the widest figures a long game reaches.
TEST_F(ScreenTexts, TheShopThePauseMenuAndTheEndScreens) {
    Start(99, 25000, 49, 49);
    CheckEveryLanguage("the shop");
    Click(controls::kMenu);
    CheckEveryLanguage("the pause menu");
    Click(controls::kResume);

    Click(controls::kPlay);
    LevelController::SetKilledZombies(150);
    LevelController::SetZombiesScore(1500);
    LevelController::SetBlocksScore(25000);
    Input::FeedKey(Key::Tab, true);
    Frames(1);
    Input::FeedKey(Key::Tab, false);
    Frames(1);
    ASSERT_EQ(GameController::GameState(), GameStates::Won);
    CheckEveryLanguage("the win screen");
    Click(controls::kNext);
    WaitForPlay();
    Click(controls::kPlay);
    GameController::GameOver(false);
    Frames(1);
    CheckEveryLanguage("the lose screen");
}

TEST_F(ScreenTexts, TheTutorial) {
    Start(1, 250, 0, 0, 0);
    CheckEveryLanguage("the tutorial's first step");
    Click(controls::kSoldier);
    ASSERT_TRUE(Content::FindControl(world, controls::kTutorialOk));
    CheckEveryLanguage("the tutorial's window");
}

TEST_F(ScreenTexts, ThePassiveIncomeWindow) {
    Start(5, 0, 0, 20, 1, 30);
    ASSERT_TRUE(Content::FindControl(world, controls::kCollect));
    CheckEveryLanguage("the passive-income window");
}

}  // namespace
