#pragma once
// Scene loading by build index (the scene's position in the build list).
// Every load first clamps its index into the build (ValidateBuildIndex), so
// next from the last scene reloads the last and previous from the first
// reloads the first. Loads replace the current scene at the end of the
// current frame (the engine never tears a scene down mid-frame); the
// asynchronous forms return an operation to follow until the scene is built.
#include <memory>

namespace Oskvane::GameKit {

// Follows one requested scene load. When two loads are requested in the same
// frame the later one wins and both operations complete with it.
class SceneLoadOperation {
public:
    explicit SceneLoadOperation(int buildIndex) : buildIndex_(buildIndex) {}
    int buildIndex() const { return buildIndex_; }
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : 0.0f; }
    void MarkDone() { done_ = true; }

private:
    int buildIndex_;
    bool done_ = false;
};

namespace Utils {

class SceneManagement {
public:
    SceneManagement() = delete;

    static int GetActiveSceneIndex();
    // True when the active scene's index + 1 equals the number of scenes.
    static bool IsLastScene();
    // Below 0 gives 0, at or past the scene count gives the last index
    // (-1 when the build has no scenes: then nothing loads).
    static int ValidateBuildIndex(int index);

    static void LoadScene(int buildIndex);
    static void LoadSceneNext();
    static void LoadScenePrev();
    static void RestartScene();
    // None when the build has no scene to load.
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex);
    static std::shared_ptr<SceneLoadOperation> LoadSceneNextAsync();
    static std::shared_ptr<SceneLoadOperation> LoadScenePrevAsync();
    static std::shared_ptr<SceneLoadOperation> RestartSceneAsync();
};

}  // namespace Utils
}  // namespace Oskvane::GameKit
