#pragma once
// A room's header that includes one of its own and one from a room above.
#include "game/low/Own.h"
#include "game/high/High.h"
#include <vector>
