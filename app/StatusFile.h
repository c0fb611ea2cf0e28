#pragma once
// --status-file FILE: the game as a tool or an end-to-end test sees it, one
// JSON document rewritten (atomically: a reader never meets half of one)
// after every frame in which it changed ("frame" is that frame's number):
//
//   {"frame":..,"scene":"Game","gameState":"Pre","levelIndex":..,"coins":..,
//    "damage":..,"income":..,"fightStage":false,"paused":false,"squad":..,
//    "controls":{"PlayButton":{"at":[x,y],"rect":[x,y,w,h],"pressable":true},..},
//    "texts":{"LevelNumber":"LEVEL 3",..},
//    "cells":[{"id":0,"soldier":"Soldier_1","grab":[x,y],"tile":[x,y]},..],
//    "effects":{"MergeEffect":0,"BuyEffect":1}}
//
// Places are window pixels from the top left (what a window system's
// pointer takes): "at" is a control's centre, "rect" its top-left corner
// and size; a cell's "grab" is where a press takes its soldier and "tile"
// where a drop lands (as the bot uses them). Only shown controls and
// labels are listed, and the cells only between runs (in Pre, where the
// grid shows); "squad" counts the squad members; "effects" the live merge
// and buy effects.
#include <string>

#include "engine/platform/OutputFile.h"

namespace engine {
class World;
}

namespace app {

// The document without its "frame".
std::string ScreenStatusJson(const engine::World& world);

class StatusFile {
public:
    explicit StatusFile(std::string path) : file_(std::move(path)) {}
    // After a frame; writes only a changed document. False, with a warning
    // the first time, when the file cannot be written.
    bool Write(const engine::World& world);
    // Whether any write of the run failed: the run then exits with 1, since
    // whoever reads the file was not told the game's state.
    bool Failed() const { return warned_; }

private:
    engine::OutputFile file_;
    std::string last_;
    bool warned_ = false;
};

}  // namespace app
