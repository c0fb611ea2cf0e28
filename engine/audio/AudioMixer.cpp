/*
 * Turns decibel volumes into linear gains along a chain of groups and changes those volumes
 * through named parameters. The mixer owns its groups, with the master at the front from Create
 * on, and exposed parameters point straight at the groups they drive.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

float DecibelsToGain(float db) {
    if (!(db > kMixerFloorDb)) return 0.0f;  // NaN is silence too
    // Amplitude ratio: -20 dB gives 0.1, 0 dB gives 1, and 40 dB is capped to 20 dB, which gives
    // 10.
    return std::pow(10.0f, std::min(db, kMixerCeilingDb) / 20.0f);
}

float AudioMixerGroup::Gain() const {
    float gain = 1.0f;
    // Gains multiply up to the root: -20 dB under a master at -20 dB gives 0.01.
    for (const AudioMixerGroup* g = this; g; g = g->parent_) gain *= DecibelsToGain(g->volumeDb_);
    return gain;
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
    std::shared_ptr<AudioMixer> mixer(new AudioMixer(std::move(name)));
    mixer->groups_.push_back(std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup("Master", nullptr)));
    return mixer;
}

AudioMixerGroupPtr AudioMixer::Share(AudioMixerGroup* g) {
    // Aliasing: the reference keeps the whole mixer alive.
    return AudioMixerGroupPtr(shared_from_this(), g);
}

bool AudioMixer::Owns(const AudioMixerGroup* g) const {
    return std::any_of(groups_.begin(), groups_.end(), [g](const auto& own) { return own.get() == g; });
}

AudioMixerGroupPtr AudioMixer::master() { return Share(groups_.front().get()); }

AudioMixerGroupPtr AudioMixer::AddGroup(std::string name, const AudioMixerGroupPtr& parent) {
    // A parent from another mixer falls back to the master, since this mixer would not keep that
    // group alive.
    const AudioMixerGroup* p = parent && Owns(parent.get()) ? parent.get() : groups_.front().get();
    groups_.push_back(std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(std::move(name), p)));
    return Share(groups_.back().get());
}

std::vector<AudioMixerGroupPtr> AudioMixer::FindMatchingGroups(std::string_view name) {
    std::vector<AudioMixerGroupPtr> out;
    for (auto& g : groups_)
        if (g->name() == name) out.push_back(Share(g.get()));
    return out;
}

bool AudioMixer::ExposeVolume(std::string parameter, const AudioMixerGroupPtr& group, float initialDb) {
    if (!group || !Owns(group.get())) return false;
    group->volumeDb_ = initialDb;
    exposed_[std::move(parameter)] = Exposed{group.get(), initialDb};
    return true;
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
    auto it = exposed_.find(parameter);
    if (it == exposed_.end()) return false;
    // Stored as given; limits apply only in DecibelsToGain, so GetFloat returns the value that was
    // set.
    it->second.value = value;
    it->second.group->volumeDb_ = value;
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
    auto it = exposed_.find(parameter);
    if (it == exposed_.end()) return false;
    value = it->second.value;
    return true;
}

}  // namespace engine
