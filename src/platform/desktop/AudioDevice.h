#pragma once
// The sound card: an SDL audio device (stereo float at the mixer's rate) whose callback pulls
// samples from the engine's mixer on SDL's audio thread. When no device can be opened (no sound
// hardware or server, as on build machines) Open returns false and the engine keeps moving the
// mixer's voices on silently.
#include <SDL.h>

namespace sb {

class AudioMixer;
class Log;

class AudioDevice {
public:
    static constexpr int kBufferFrames = 1024;  // ~23 ms at 44100 Hz

    AudioDevice() = default;
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Starts pulling from `mixer`, which must outlive Close(). Logs one line when it fails.
    bool Open(AudioMixer& mixer, Log& log);
    // Stops the callback; afterwards the mixer is no longer touched. Safe to call twice.
    void Close();
    bool isOpen() const { return device_ != 0; }

private:
    static void Callback(void* mixer, Uint8* stream, int bytes);

    SDL_AudioDeviceID device_ = 0;
    bool subsystemStarted_ = false;
};

}  // namespace sb
