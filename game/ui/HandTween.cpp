/*
 * Builds one looping sequence when the component starts. Each leg runs at 160 units a second (80
 * in 0.5 s, 160 in 1 s), given a start at x 0.
 */
#include "game/ui/HandTween.h"

#include "engine/core/Transform.h"

namespace Drumlisk {
namespace tw = engine::tween;

void HandTween::Start() {
    engine::Transform& t = transform();
    swing_ = tw::CreateSequence(world());
    swing_.Append(tw::LocalMoveX(t, Reach, 0.5f).SetEase(tw::Ease::Linear))
        .Append(tw::LocalMoveX(t, -Reach, 1.0f).SetEase(tw::Ease::Linear))
        .Append(tw::LocalMoveX(t, 0.0f, 0.5f).SetEase(tw::Ease::Linear))
        .SetLoops(-1)
        .SetUnscaledTime()
        .SetLink(*this);
}

}  // namespace Drumlisk
