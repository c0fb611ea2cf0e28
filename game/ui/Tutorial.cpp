/*
 * Drives the overlay as a small state machine: the public calls set `playing` and `step`, then
 * StepChanged makes the shown objects and the loop match them. Step 1 builds one repeating
 * sequence whose callbacks reset the picture and later show the result. Unset handles are skipped.
 */
#include "game/ui/Tutorial.h"

#include "engine/core/Transform.h"

namespace Harrowmere {
namespace tw = engine::tween;

namespace {
void Show(const engine::Handle<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

void Tutorial::Play() {
    Show(groupHolder, true);
    playing = true;
    step = 0;
    StepChanged();
}

void Tutorial::NextStep() {
    ++step;
    // From step 1 the count reaches 2 and Stop puts it back to 0; the StepChanged below then
    // repeats the same state with the same outcome.
    if (step > 1) Stop();
    StepChanged();
}

void Tutorial::Stop() {
    Show(groupHolder, false);
    playing = false;
    step = 0;
    StepChanged();
}

void Tutorial::StepChanged() {
    if (!playing) {
        Show(mask, false);
        Show(window, false);
        seq.Kill();  // where it stands: the pictures keep their places
    }
    if (step == 0) {
        // Step 0 is the mask alone: a window left over from an earlier
        // step 1 (Play called again mid-tutorial) closes with its loop.
        if (playing) {
            Show(window, false);
            seq.Kill();
        }
        Show(mask, true);
        return;
    }
    Show(mask, false);
    Show(window, true);
    BuildLoop();
}

void Tutorial::BuildLoop() {
    // Only one loop drives the pictures.
    seq.Kill();
    seq = tw::CreateSequence(world());
    seq.AppendCallback([this] { ResetPicture(); }).AppendInterval(1.0f);
    // Without the unit, a pause of equal length keeps the cycle at 5 seconds.
    if (leftUnit) seq.Append(tw::LocalMoveX(leftUnit->transform(), SlideToX, 2.0f));
    else seq.AppendInterval(2.0f);
    // The link ties the endless loop to this component, which the callbacks capture by raw
    // pointer.
    seq.AppendCallback([this] { ShowResult(); }).AppendInterval(2.0f).SetLoops(-1).SetLink(*this);
}

void Tutorial::ResetPicture() {
    Show(leftUnit, true);
    Show(rightUnit, true);
    Show(newUnit, false);
    if (engine::ui::RawImage* p = promoted.Get()) {
        p->gameObject().SetActive(false);
        engine::Transform& t = p->transform();
        const engine::Vector3 lp = t.localPosition();
        t.SetLocalPosition({lp.x, PromotedFromY, lp.z});
        engine::Color c = p->color();
        c.a = 1.0f;
        p->SetColor(c);
    }
}

void Tutorial::ShowResult() {
    Show(leftUnit, false);
    Show(rightUnit, false);
    Show(newUnit, true);
    if (engine::ui::RawImage* p = promoted.Get()) {
        p->gameObject().SetActive(true);
        // These two run outside `seq`, so killing it does not stop them; at 1 second they end
        // before the next reset, 2 seconds away.
        tw::LocalMoveY(p->transform(), PromotedToY, 1.0f);
        tw::Fade(*p, 0.0f, 1.0f);
    }
}

}  // namespace Harrowmere
