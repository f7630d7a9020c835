/*
 * Checks and normalises interleaved samples into whole frames within [-1, 1].
 */
#include "platform/audio/AudioClip.h"

#include <cmath>
#include <stdexcept>

namespace sb {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)), frequency_(sampleRate), channels_(channels) {
    if (sampleRate <= 0 || channels <= 0) {
        throw std::invalid_argument("AudioClip: sample rate and channel count must be positive");
    }
    // Five samples in two channels make 2 frames; the fifth is dropped.
    frameCount_ = static_cast<int>(samples.size() / static_cast<size_t>(channels));
    samples.resize(static_cast<size_t>(frameCount_) * static_cast<size_t>(channels));
    for (float& s : samples) {
        // NaN fails both range comparisons below, so it needs its own test and becomes silence.
        if (std::isnan(s)) {
            s = 0.0f;
        } else if (s > 1.0f) {
            s = 1.0f;
        } else if (s < -1.0f) {
            s = -1.0f;
        }
    }
    samples_ = std::move(samples);
}

}  // namespace sb
