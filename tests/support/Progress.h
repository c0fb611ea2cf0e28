#pragma once
// Starts the game state from a given progress record, as a new process
// would: the record is written to the progress file, read back by SaveLoad
// and loaded by GameController (which measures the absent time against the
// platform's clock and stamps a new exit time).
#include "kit/progress/GameController.h"
#include "kit/progress/SaveLoad.h"
#include "kit/progress/SaveRecords.h"

namespace test_support {

inline void StartFromProgress(const Oskvane::GameKit::ProgressData& record) {
    using namespace Oskvane::GameKit;
    SaveLoad::ResetForTests();
    SaveLoad::Init();  // the save folder and the other two files
    SaveLoad::SaveProgress(record);
    SaveLoad::ResetForTests();
    SaveLoad::Init();
    GameController::ResetForTests();
    GameController::Init();
}

}  // namespace test_support
