#pragma once
// An audio mixer resource: a tree of groups, each with a volume in decibels,
// and named exposed parameters bound to group volumes. Sources route into a
// group (AudioSource::SetOutputAudioMixerGroup); their sound is scaled by the
// gains of that group and all its parents. The game's mixer is registered
// with engine::Resources as "Mixer" and exposes "volume" on its master group.
//
//   auto mixer = engine::AudioMixer::Create("Mixer");
//   mixer->ExposeVolume("volume", mixer->master());
//   engine::Resources::Register<engine::AudioMixer>("Mixer", mixer);
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixer;

// Silence at and below this level, as mixers usually treat their floor.
inline constexpr float kMixerFloorDb = -80.0f;
inline constexpr float kMixerCeilingDb = 20.0f;
// 10^(dB/20), 0 at or below the floor, clamped to the ceiling.
float DecibelsToGain(float db);

class AudioMixerGroup {
public:
    const std::string& name() const { return name_; }
    const AudioMixerGroup* parent() const { return parent_; }
    float volumeDb() const { return volumeDb_; }
    // Linear gain of this group times that of its parents.
    float Gain() const;

private:
    friend class AudioMixer;
    AudioMixerGroup(std::string name, const AudioMixerGroup* parent) : name_(std::move(name)), parent_(parent) {}
    std::string name_;
    const AudioMixerGroup* parent_;
    float volumeDb_ = 0.0f;
};

// A group reference that keeps its mixer alive (no ownership cycle: the
// mixer owns its groups, references share the mixer).
using AudioMixerGroupPtr = std::shared_ptr<AudioMixerGroup>;

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    // A mixer with one group, "Master".
    static std::shared_ptr<AudioMixer> Create(std::string name);

    const std::string& name() const { return name_; }
    AudioMixerGroupPtr master();
    // Adds a group under `parent` (the master when none).
    AudioMixerGroupPtr AddGroup(std::string name, const AudioMixerGroupPtr& parent = nullptr);
    // Groups whose name equals `name`, in creation order.
    std::vector<AudioMixerGroupPtr> FindMatchingGroups(std::string_view name);

    // Binds parameter `parameter` to the volume of `group` (a group of this
    // mixer), starting at `initialDb`. Re-exposing a name rebinds it.
    bool ExposeVolume(std::string parameter, const AudioMixerGroupPtr& group, float initialDb = 0.0f);
    // False for a parameter that is not exposed.
    bool SetFloat(std::string_view parameter, float value);
    bool GetFloat(std::string_view parameter, float& value) const;

private:
    explicit AudioMixer(std::string name) : name_(std::move(name)) {}
    struct Exposed {
        AudioMixerGroup* group;
        float value;
    };
    AudioMixerGroupPtr Share(AudioMixerGroup* g);
    bool Owns(const AudioMixerGroup* g) const;

    std::string name_;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::map<std::string, Exposed, std::less<>> exposed_;
};

}  // namespace engine
