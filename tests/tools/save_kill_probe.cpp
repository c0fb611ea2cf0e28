// Child of the kill -9 probe (save_kill_probe_test.py): starts the game's save
// files in the given data folder, then changes the coins as fast as it can
// (through GameController, as a fight does) and the inventory now and then,
// until it is killed. Prints "start <coins> <bought>" once, then a line for
// each record that has reached the disk: "P <coins>" or "I <bought soldiers>".
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <span>

#include "engine/platform/Platform.h"
#include "kit/progress/GameController.h"
#include "kit/progress/SaveFormat.h"
#include "kit/progress/SaveLoad.h"

using namespace Oskvane::GameKit;

namespace {

void Say(const char* line) {
    const size_t n = std::strlen(line);
    for (size_t done = 0; done < n;) {
        const ssize_t w = ::write(1, line + done, n - done);
        if (w <= 0) return;
        done += static_cast<size_t>(w);
    }
}

void OnDurable(SaveLoad::File file, std::span<const std::uint8_t> bytes) {
    char line[64];
    if (file == SaveLoad::File::Progress) {
        ProgressData p;
        if (SaveFormat::Decode(bytes, p) != SaveFormat::DecodeResult::Loaded) return Say("bad progress record\n");
        std::snprintf(line, sizeof line, "P %d\n", p.Coins());
    } else if (file == SaveLoad::File::Inventory) {
        InventoryData inv;
        if (SaveFormat::Decode(bytes, inv) != SaveFormat::DecodeResult::Loaded) return Say("bad inventory record\n");
        std::snprintf(line, sizeof line, "I %d\n", inv.boughtSoldiers);
    } else {
        return;
    }
    Say(line);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: save_kill_probe DATA_DIR\n");
        return 2;
    }
    engine::Platform::SetPersistentDataPath(argv[1]);
    SaveLoad::Init();
    GameController::Init();
    InventoryData inventory = SaveLoad::InventoryData();
    char line[64];
    std::snprintf(line, sizeof line, "start %d %d\n", GameController::Coins(), inventory.boughtSoldiers);
    Say(line);
    SaveLoad::SetWrittenHook(OnDurable);
    for (unsigned n = 0;; ++n) {
        GameController::CoinsAdd(1);
        if (n % 64 == 0) {
            ++inventory.boughtSoldiers;
            SaveLoad::SaveInventory(inventory);
        }
        if (n % 4096 == 0) ::usleep(200);  // now and then the writer finds nothing waiting
    }
}
