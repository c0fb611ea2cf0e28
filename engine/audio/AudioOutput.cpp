/*
 * Holds the installed audio backend in one process-wide slot that is never left empty, so Output
 * can dereference it unchecked.
 */
#include "engine/audio/AudioOutput.h"

namespace engine {

namespace {
std::shared_ptr<AudioOutput>& Slot() {
    static std::shared_ptr<AudioOutput> output = std::make_shared<NullAudioOutput>();
    return output;
}
}  // namespace

AudioOutput& Audio::Output() { return *Slot(); }

void Audio::SetOutput(std::shared_ptr<AudioOutput> output) {
    Slot() = output ? std::move(output) : std::make_shared<NullAudioOutput>();
}

}  // namespace engine
