#include "platform/desktop/AudioDevice.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"

namespace sb {

namespace {

// While it lives, the process's standard error goes to /dev/null: the sound libraries under SDL
// print their own lines there when they find no device (one per configuration step they try);
// our one warning line follows after it is gone. Nothing else runs meanwhile (start-up, main
// thread, before the sound thread exists).
class QuietStandardError {
public:
    QuietStandardError() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStandardError() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

}  // namespace

AudioDevice::~AudioDevice() {
    Close();
}

bool AudioDevice::Open(AudioMixer& mixer, Log& log) {
    bool started = false;
    {
        QuietStandardError quiet;
        started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    if (!started) {
        log.Warning("no sound: {}", SDL_GetError());
        return false;
    }
    subsystemStarted_ = true;
    SDL_AudioSpec want{};
    want.freq = mixer.outputRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = &AudioDevice::Callback;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to what the hardware wants, so the callback always fills
    // interleaved stereo float at the mixer's rate.
    {
        QuietStandardError quiet;
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    }
    if (device_ == 0) {
        log.Warning("no sound device: {}", SDL_GetError());
        Close();
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioDevice::Close() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);  // waits for a running callback to return
        device_ = 0;
    }
    if (subsystemStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted_ = false;
    }
}

void AudioDevice::Callback(void* mixer, Uint8* stream, int bytes) {
    constexpr int kFrameBytes = 2 * static_cast<int>(sizeof(float));
    static_cast<AudioMixer*>(mixer)->Mix(reinterpret_cast<float*>(stream), bytes / kFrameBytes);
}

}  // namespace sb
