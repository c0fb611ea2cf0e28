// Writes a data folder's saves as the game would leave them, for the tests
// that start the executable from a given point: the level index, the coins
// and the grid (cell=grade pairs; the other cells empty), exit time now.
//
//   save_maker DATA_DIR LEVEL COINS [CELL=GRADE ...]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/platform/Platform.h"
#include "kit/progress/SaveLoad.h"
#include "kit/progress/SaveRecords.h"

using namespace Oskvane::GameKit;

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: save_maker DATA_DIR LEVEL COINS [CELL=GRADE ...]\n");
        return 2;
    }
    engine::Platform::SetPersistentDataPath(argv[1]);
    SaveLoad::Init();
    SaveLoad::SaveProgress(ProgressData(std::atoi(argv[2]), std::atoi(argv[3]), 0, 0,
                                        engine::Platform::LocalNowTicks(), false));
    InventoryData grid = SaveLoad::InventoryData();
    for (auto& [cell, id] : grid.data) id.clear();
    for (int i = 4; i < argc; ++i) {
        const std::string pair = argv[i];
        const auto eq = pair.find('=');
        if (eq == std::string::npos) {
            std::fprintf(stderr, "save_maker: '%s' is not CELL=GRADE\n", argv[i]);
            return 2;
        }
        grid.data[std::atoi(pair.substr(0, eq).c_str())] = "Soldier_" + pair.substr(eq + 1);
    }
    SaveLoad::SaveInventory(grid);
    SaveLoad::Flush();
    return SaveLoad::SaveErrors() == 0 ? 0 : 1;
}
