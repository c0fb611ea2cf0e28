// make_save DATA_DIR [--level L] [--coins C] [--damage D] [--income I]
//                    [--grade G | --cell N=G ...] [--lang CODE]
//
// Writes the saves of a player who has got somewhere: the progress with the
// given level index, coins and upgrade levels (exit time now, not a first
// launch), and the grid: nine soldiers of grade G (--grade), or exactly the
// cells given (--cell, the others empty), or without either the new game's
// single grade-1 soldier. The grades up to the highest on the grid count as
// unlocked; the settings keep their defaults, but for the language with
// --lang (a code of the language table: en, ru, de ...). For the runner's figures on a
// level that a new save cannot reach, bots that should start strong, and
// tests that start the executable from a given point. It writes through the
// game's own save code, so the files are what the game writes.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>

#include "engine/platform/Platform.h"
#include "kit/progress/SaveLoad.h"

using namespace Oskvane::GameKit;

namespace {

struct Wanted {
    std::string dataDir;
    int level = 0, coins = 0, damage = 0, income = 0, grade = 0;
    std::map<int, int> cells;  // --cell: cell -> grade
    std::string lang;          // --lang, none for the default
};

// A language code as the table's header spells them: letters and '_', short.
bool ParseLang(std::string_view s, std::string& out) {
    if (s.empty() || s.size() > 16) return false;
    for (const char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_')) return false;
    out = std::string(s);
    return true;
}

bool ParseInt(std::string_view s, int lo, int hi, int& out) {
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && out >= lo && out <= hi;
}

// "N=G": cell 0..8 holds a soldier of grade 1..9.
bool ParseCell(std::string_view s, std::map<int, int>& cells) {
    const size_t eq = s.find('=');
    int cell = 0, grade = 0;
    if (eq == std::string_view::npos || !ParseInt(s.substr(0, eq), 0, 8, cell) || !ParseInt(s.substr(eq + 1), 1, 9, grade))
        return false;
    cells[cell] = grade;
    return true;
}

// Nine cells: --grade fills them all, --cell sets the ones it names.
InventoryData GridOf(const Wanted& w) {
    InventoryData inventory;
    std::map<int, int> cells = w.cells;
    if (w.grade > 0)
        for (int cell = 0; cell < inventory.unlockedCells; ++cell) cells[cell] = w.grade;
    for (auto& [cell, id] : inventory.data) id = cells.count(cell) ? "Soldier_" + std::to_string(cells[cell]) : "";
    int highest = 1;
    for (const auto& [cell, grade] : cells) highest = std::max(highest, grade);
    inventory.unlockedSoldiers.clear();
    for (int g = 1; g <= highest; ++g) inventory.unlockedSoldiers.push_back("Soldier_" + std::to_string(g));
    return inventory;
}

bool Parse(int argc, char** argv, Wanted& w) {
    if (argc < 2 || argv[1][0] == '-') return false;
    w.dataDir = argv[1];
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string_view name = argv[i], value = argv[i + 1];
        constexpr int kMax = 1000000000;
        bool ok = false;
        if (name == "--level") ok = ParseInt(value, 0, 1000000, w.level);
        else if (name == "--coins") ok = ParseInt(value, 0, kMax, w.coins);
        else if (name == "--damage") ok = ParseInt(value, 0, 1000000, w.damage);
        else if (name == "--income") ok = ParseInt(value, 0, 1000000, w.income);
        else if (name == "--grade") ok = ParseInt(value, 1, 9, w.grade);
        else if (name == "--cell") ok = ParseCell(value, w.cells);
        else if (name == "--lang") ok = ParseLang(value, w.lang);
        if (!ok) return false;
    }
    return argc % 2 == 0 && !(w.grade > 0 && !w.cells.empty());
}

}  // namespace

int main(int argc, char** argv) {
    Wanted w;
    if (!Parse(argc, argv, w)) {
        std::fprintf(stderr,
                     "usage: make_save DATA_DIR [--level L] [--coins C] [--damage D] [--income I]\n"
                     "                 [--grade 1..9 | --cell N=G ...] [--lang CODE]\n");
        return 2;
    }
    engine::Platform::SetPersistentDataPath(w.dataDir);
    SaveLoad::Init();
    SaveLoad::SaveProgress(ProgressData(w.level, w.coins, w.damage, w.income, engine::Platform::LocalNowTicks(), false));
    if (w.grade > 0 || !w.cells.empty()) SaveLoad::SaveInventory(GridOf(w));
    if (!w.lang.empty()) {
        SettingsData settings = SaveLoad::SettingsData();
        settings.SetLangCode(w.lang);
        SaveLoad::SaveSettings(settings);
    }
    if (!SaveLoad::Flush() || SaveLoad::SaveErrors() > 0) {
        std::fprintf(stderr, "make_save: the saves did not reach the disk in '%s'\n", w.dataDir.c_str());
        return 1;
    }
    return 0;
}
