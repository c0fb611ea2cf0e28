#pragma once
// The two-step overlay on the start screen. Step 0 shows the mask; step 1
// a window whose merge picture loops every 5 seconds (1 s still, 2 s slide,
// 2 s with the merged unit while `promoted` rises and fades in the first of
// them). A further step closes it. The screens start it; the overlay's own
// controls call NextStep().
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RawImage.h"

namespace Harrowmere {

class Tutorial : public engine::Component {
public:
    engine::Handle<engine::GameObject> groupHolder;
    engine::Handle<engine::GameObject> mask;
    engine::Handle<engine::GameObject> window;
    engine::Handle<engine::GameObject> leftUnit;
    engine::Handle<engine::GameObject> rightUnit;
    engine::Handle<engine::GameObject> newUnit;
    engine::Handle<engine::ui::RawImage> promoted;

    // Where the sliding unit goes, and where the picture rises from and to (local units).
    static constexpr float SlideToX = 130.0f;
    static constexpr float PromotedFromY = 50.0f;
    static constexpr float PromotedToY = 100.0f;

    // Whether the screens play it on entering the start screen: on the
    // second level (index 1) while no soldier has ever been bought, and only
    // when one can be bought now: its first step covers everything but the
    // soldier button, so a purchase the player cannot make would be a dead
    // end (a damaged inventory replaced by the defaults, too few coins).
    static bool ShouldPlay(int levelIndex, int boughtSoldiers, bool canBuySoldier) {
        return levelIndex == 1 && boughtSoldiers == 0 && canBuySoldier;
    }

    void Play();
    void NextStep();
    void Stop();
    bool IsPlaying() const { return playing; }
    int Step() const { return step; }
    // The looping animation of step 1; a none handle outside it.
    const engine::tween::Sequence& Animation() const { return seq; }

private:
    void StepChanged();
    void BuildLoop();
    void ResetPicture();
    void ShowResult();

    bool playing = false;
    int step = 0;
    engine::tween::Sequence seq;
};

}  // namespace Harrowmere
