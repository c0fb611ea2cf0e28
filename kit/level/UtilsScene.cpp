/*
 * Turns build indices into scene loads on the current world. The next, previous and restart forms
 * compute an index and leave range checks to LoadScene or LoadSceneAsync, which both go through
 * ValidateBuildIndex. The asynchronous path also hands an operation to a tracker system in the
 * world, which marks it done when a scene has loaded.
 */
#include "kit/level/UtilsScene.h"

#include <algorithm>
#include <vector>

#include "engine/core/World.h"

namespace Oskvane::GameKit {

namespace {

// Completes the operations waiting for the world's next scene.
class SceneLoadTracker : public engine::WorldSystem {
public:
    explicit SceneLoadTracker(engine::World&) {}
    void Add(std::shared_ptr<SceneLoadOperation> op) { pending_.push_back(std::move(op)); }
    // One loaded scene completes the whole waiting list, whichever index each operation asked for.
    // The list is taken out first, so pending_ is already empty while operations are marked.
    void OnSceneLoaded() override {
        const auto done = std::move(pending_);
        pending_.clear();
        for (const auto& op : done) op->MarkDone();
    }

private:
    std::vector<std::shared_ptr<SceneLoadOperation>> pending_;
};

}  // namespace

namespace Utils {

int SceneManagement::GetActiveSceneIndex() {
    // With no world the answer is -1, which is not a valid build index.
    return engine::World::HasCurrent() ? engine::World::Current().ActiveSceneIndex() : -1;
}

bool SceneManagement::IsLastScene() {
    if (!engine::World::HasCurrent()) return false;
    const engine::World& w = engine::World::Current();
    return w.ActiveSceneIndex() + 1 == w.SceneCount();
}

int SceneManagement::ValidateBuildIndex(int index) {
    const int count = engine::World::HasCurrent() ? engine::World::Current().SceneCount() : 0;
    if (count <= 0) return -1;
    // With three scenes, 5 becomes 2 and -1 becomes 0.
    return std::clamp(index, 0, count - 1);
}

void SceneManagement::LoadScene(int buildIndex) {
    const int index = ValidateBuildIndex(buildIndex);
    // A non-negative index also proves that a current world exists, since ValidateBuildIndex
    // returns -1 without one.
    if (index >= 0) engine::World::Current().LoadScene(index);
}

void SceneManagement::LoadSceneNext() { LoadScene(GetActiveSceneIndex() + 1); }
void SceneManagement::LoadScenePrev() { LoadScene(GetActiveSceneIndex() - 1); }
void SceneManagement::RestartScene() { LoadScene(GetActiveSceneIndex()); }

std::shared_ptr<SceneLoadOperation> SceneManagement::LoadSceneAsync(int buildIndex) {
    const int index = ValidateBuildIndex(buildIndex);
    if (index < 0) return nullptr;
    engine::World& w = engine::World::Current();
    auto op = std::make_shared<SceneLoadOperation>(index);
    // Registered before the load is requested, so the operation is already waiting when the scene
    // arrives. The caller and the tracker share ownership, so either may let go first.
    w.GetSystem<SceneLoadTracker>().Add(op);
    w.LoadScene(index);
    return op;
}

std::shared_ptr<SceneLoadOperation> SceneManagement::LoadSceneNextAsync() {
    return LoadSceneAsync(GetActiveSceneIndex() + 1);
}
std::shared_ptr<SceneLoadOperation> SceneManagement::LoadScenePrevAsync() {
    return LoadSceneAsync(GetActiveSceneIndex() - 1);
}
std::shared_ptr<SceneLoadOperation> SceneManagement::RestartSceneAsync() {
    return LoadSceneAsync(GetActiveSceneIndex());
}

}  // namespace Utils
}  // namespace Oskvane::GameKit
