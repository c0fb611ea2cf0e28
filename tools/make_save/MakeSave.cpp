// make_save DATA_DIR [--level L] [--coins C] [--damage D] [--income I] [--grade G] [--cell N=G ...]
//
// Writes the saves of a player who has got somewhere: the progress with the
// given level index, coins and upgrade levels, and a full grid of nine
// soldiers of grade G (0: the new game's single grade-1 soldier), or with
// --cell a grid of just the soldiers given, grade G in cell N (0 to 8). The
// settings keep their defaults. For the runner's figures on a level that
// a new save cannot reach, and for bots that should start strong. It writes
// through the game's own save code, so the files are what the game writes.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/Platform.h"
#include "kit/progress/SaveLoad.h"

using namespace Oskvane::GameKit;

namespace {

struct Wanted {
    std::string dataDir;
    int level = 0, coins = 0, damage = 0, income = 0, grade = 0;
    std::vector<std::pair<int, int>> cells;  // cell, grade
};

bool ParseInt(std::string_view s, int lo, int hi, int& out) {
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && out >= lo && out <= hi;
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
        else if (name == "--grade") ok = ParseInt(value, 0, 9, w.grade);
        else if (name == "--cell") {
            const auto eq = value.find('=');
            int cell = 0, grade = 0;
            ok = eq != std::string_view::npos && ParseInt(value.substr(0, eq), 0, 8, cell) &&
                 ParseInt(value.substr(eq + 1), 1, 9, grade);
            if (ok) w.cells.emplace_back(cell, grade);
        }
        if (!ok) return false;
    }
    return argc % 2 == 0;
}

}  // namespace

int main(int argc, char** argv) {
    Wanted w;
    if (!Parse(argc, argv, w)) {
        std::fprintf(stderr,
                     "usage: make_save DATA_DIR [--level L] [--coins C] [--damage D] [--income I] [--grade 0..9] "
                     "[--cell 0..8=1..9 ...]\n");
        return 2;
    }
    engine::Platform::SetPersistentDataPath(w.dataDir);
    SaveLoad::Init();
    SaveLoad::SaveProgress(ProgressData(w.level, w.coins, w.damage, w.income, engine::Platform::LocalNowTicks(), false));
    if (w.grade > 0) {
        InventoryData inventory;
        const std::string id = "Soldier_" + std::to_string(w.grade);
        for (int cell = 0; cell < inventory.unlockedCells; ++cell) inventory.data[cell] = id;
        inventory.unlockedSoldiers.clear();
        for (int g = 1; g <= w.grade; ++g) inventory.unlockedSoldiers.push_back("Soldier_" + std::to_string(g));
        SaveLoad::SaveInventory(inventory);
    }
    if (!w.cells.empty()) {
        InventoryData inventory;
        for (auto& [cell, id] : inventory.data) id.clear();
        for (const auto& [cell, grade] : w.cells) inventory.data[cell] = "Soldier_" + std::to_string(grade);
        SaveLoad::SaveInventory(inventory);
    }
    if (!SaveLoad::Flush() || SaveLoad::SaveErrors() > 0) {
        std::fprintf(stderr, "make_save: the saves did not reach the disk in '%s'\n", w.dataDir.c_str());
        return 1;
    }
    return 0;
}
