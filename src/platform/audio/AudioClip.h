#pragma once
// A sound held fully in memory: interleaved float samples in [-1, 1] at a fixed sample rate.
// Clips are immutable once built and shared between voices as std::shared_ptr<const AudioClip>.
#include <string>
#include <vector>

namespace sb {

class AudioClip {
public:
    static constexpr int kDefaultSampleRate = 44100;

    // `samples` is interleaved (frame-major) with `channels` values per frame; values outside
    // [-1, 1] are clipped. A trailing partial frame is dropped.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    const std::string& name() const { return name_; }
    // Sample rate in Hz (frames per second).
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    // Number of frames (one value per channel each).
    int frameCount() const { return frameCount_; }
    // Seconds of audio: frameCount / frequency.
    double length() const { return static_cast<double>(frameCount_) / frequency_; }
    const std::vector<float>& samples() const { return samples_; }
    // Value of one channel at one frame; frame must be in [0, frameCount), channel in [0,
    // channels).
    float Sample(int frame, int channel) const { return samples_[frame * channels_ + channel]; }

private:
    std::string name_;
    int frequency_;
    int channels_;
    int frameCount_;
    std::vector<float> samples_;
};

}  // namespace sb
