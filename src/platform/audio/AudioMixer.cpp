/*
 * Runs a fixed pool of voices through a cycle of free, playing and ended slots. Play claims a free
 * slot, then Mix or Advance moves each playing voice through its clip with Step. A voice that
 * stops is marked by End with a time on the shared clock, and keeps its slot until Flush frees it
 * and tells the hook. Splitting End from Flush lets the audio thread finish a voice without
 * freeing memory or running the hook. Find, End and MixVoice expect the mutex to be held, while
 * Flush takes it itself.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "platform/core/Mathf.h"

namespace sb {

namespace {

// NaN becomes 0, which holds the voice in place, so a bad pitch does not turn the voice's position
// into NaN.
float ClampPitch(float pitch) {
    if (std::isnan(pitch)) return 0.0f;
    return Mathf::Clamp(pitch, -AudioMixer::kMaxPitch, AudioMixer::kMaxPitch);
}

float ClampVolume(float volume) {
    return std::isnan(volume) ? 0.0f : Mathf::Clamp01(volume);
}

// Linear interpolation between neighbouring frames. Past the last frame a looping clip continues
// with its first frame; a one-shot holds its last frame.
float Read(const AudioClip& clip, double position, int channel, bool loop) {
    // Position 2.25 reads frames 2 and 3 and returns a quarter of the way from the first to the
    // second.
    const int n = clip.frameCount();
    const int i0 = static_cast<int>(position);
    const float frac = static_cast<float>(position - i0);
    auto at = [&](int i) {
        // A voice started backwards sits at position n, one past the last frame, so even the first
        // index needs this wrap or clamp.
        i = loop ? i % n : std::min(i, n - 1);
        return clip.Sample(i, channel);
    };
    const float a = at(i0);
    return a + (at(i0 + 1) - a) * frac;
}

}  // namespace

AudioMixer::AudioMixer(int outputRate, int maxVoices)
    : outputRate_(outputRate), voices_(static_cast<size_t>(std::max(maxVoices, 0))) {
    // The rate is a divisor in MixVoice and Mix. A negative voice count gives an empty pool
    // instead, where Play finds no slot.
    if (outputRate <= 0) throw std::invalid_argument("AudioMixer: output rate must be positive");
}

// The caller holds the mutex. Ended voices are still found until Flush frees them, so callers that
// need a sounding voice also check for Playing.
Voice* AudioMixer::Find(int voice) {
    if (voice == kInvalidVoice) return nullptr;
    for (Voice& v : voices_) {
        if (v.state != Voice::State::Free && v.id == voice) return &v;
    }
    return nullptr;
}

const Voice* AudioMixer::Find(int voice) const {
    return const_cast<AudioMixer*>(this)->Find(voice);
}

int AudioMixer::Play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) {
    if (!clip || clip->frameCount() == 0) return kInvalidVoice;
    // This must come before the lock below, because Flush locks the same non-recursive mutex and
    // may run the hook.
    Flush();  // frees the slots of voices that have ended
    int id = kInvalidVoice;
    {
        std::lock_guard lock(mutex_);
        auto slot = std::find_if(voices_.begin(), voices_.end(),
                                 [](const Voice& v) { return v.state == Voice::State::Free; });
        if (slot == voices_.end()) return kInvalidVoice;
        id = nextId_;
        // The counter wraps to 1, which avoids signed overflow and skips 0, the value of
        // kInvalidVoice.
        nextId_ = nextId_ == INT_MAX ? 1 : nextId_ + 1;
        Voice& v = *slot;
        v.state = Voice::State::Playing;
        v.id = id;
        v.volume = ClampVolume(params.volume);
        v.pitch = ClampPitch(params.pitch);
        v.loop = params.loop;
        v.mute = params.mute;
        v.reason = VoiceStopReason::None;
        // From position 0, a one-shot with a negative pitch would end on its first step.
        v.position = v.pitch < 0.0f ? clip->frameCount() : 0.0;
        // The clip is copied, not moved, because its name is read for the event below.
        v.clip = clip;
    }
    if (hook_) {
        // Calling a copy keeps the running function alive if the hook replaces itself through
        // SetEventHook.
        EventHook hook = hook_;
        hook(VoiceEvent{VoiceEventKind::Started, id, clip->name(), VoiceStopReason::None});
    }
    return id;
}

void AudioMixer::Stop(int voice) {
    {
        std::lock_guard lock(mutex_);
        Voice* v = Find(voice);
        // A voice that already ended inside Mix keeps its reason and end time; stopping it now
        // changes neither.
        if (v && v->state == Voice::State::Playing) End(*v, VoiceStopReason::Stopped, clock_);
    }
    Flush();
}

void AudioMixer::SetVolume(int voice, float volume) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(voice)) v->volume = ClampVolume(volume);
}

void AudioMixer::SetPitch(int voice, float pitch) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(voice)) v->pitch = ClampPitch(pitch);
}

void AudioMixer::SetLoop(int voice, bool loop) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(voice)) v->loop = loop;
}

void AudioMixer::SetMute(int voice, bool mute) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(voice)) v->mute = mute;
}

bool AudioMixer::IsPlaying(int voice) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(voice);
    return v && v->state == Voice::State::Playing;
}

double AudioMixer::Position(int voice) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(voice);
    if (!v || v->state != Voice::State::Playing) return 0.0;
    // Position counts clip frames, so it is divided by the clip's own rate and not by the output
    // rate: frame 22050 of a 44100 Hz clip is 0.5 s.
    return v->position / v->clip->frequency();
}

void AudioMixer::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    master_ = ClampVolume(volume);
}

float AudioMixer::masterVolume() const {
    std::lock_guard lock(mutex_);
    return master_;
}

void AudioMixer::SetPaused(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

bool AudioMixer::paused() const {
    std::lock_guard lock(mutex_);
    return paused_;
}

bool AudioMixer::Step(Voice& v, double delta) {
    const double n = v.clip->frameCount();
    v.position += delta;
    if (v.loop) {
        if (v.position >= n || v.position < 0.0) {
            // With 100 frames, position 250 wraps to 50 and -30 wraps to 70, so one large step may
            // cross several loops in either direction.
            v.position -= std::floor(v.position / n) * n;
            if (v.position >= n) v.position = 0.0;  // rounding of a tiny negative position
        }
        return true;
    }
    // Each end counts only when moving towards it, so a backward voice can start at n and a voice
    // at pitch 0 does not end.
    if (delta > 0.0 && v.position >= n) {
        v.position = n;
        return false;
    }
    if (delta < 0.0 && v.position <= 0.0) {
        v.position = 0.0;
        return false;
    }
    return true;
}

void AudioMixer::End(Voice& v, VoiceStopReason reason, double when) {
    v.state = Voice::State::Ended;
    v.reason = reason;
    v.endTime = when;
    v.endOrder = ++endCounter_;
}

void AudioMixer::Advance(double realSeconds) {
    {
        std::lock_guard lock(mutex_);
        if (!paused_ && realSeconds > 0.0) {
            for (Voice& v : voices_) {
                if (v.state != Voice::State::Playing) continue;
                const double delta = realSeconds * v.pitch * v.clip->frequency();
                const double before = v.position;
                if (!Step(v, delta)) {
                    // The fraction of this step it took to reach the end.
                    const double left = delta > 0.0 ? v.clip->frameCount() - before : before;
                    // With 10 of 100 frames left and a delta of 40, the voice ended a quarter of
                    // the way into the step: 0.005 s into a step of 0.02 s.
                    End(v, VoiceStopReason::Ended,
                        clock_ + std::min(1.0, left / std::fabs(delta)) * realSeconds);
                }
            }
            // The clock moves after the loop so that all end times in this step count from the
            // same start.
            clock_ += realSeconds;
        }
    }
    Flush();
}

void AudioMixer::DrainEvents() {
    Flush();
}

void AudioMixer::Flush() {
    std::vector<Voice> ended;
    {
        std::lock_guard lock(mutex_);
        for (Voice& v : voices_) {
            if (v.state != Voice::State::Ended) continue;
            // Moving the voices out lets the clips be released and the hook run after the mutex is
            // unlocked.
            ended.push_back(std::move(v));
            v = Voice{};
        }
    }
    if (ended.empty()) return;
    std::sort(ended.begin(), ended.end(), [](const Voice& a, const Voice& b) {
        // The pool is scanned in slot order, so events are sorted by end time, with the order of
        // the End calls breaking ties.
        return a.endTime != b.endTime ? a.endTime < b.endTime : a.endOrder < b.endOrder;
    });
    if (!hook_) return;
    // A hook may call Play or Stop, which flush again; this call's list is local and stays intact.
    EventHook hook = hook_;
    for (const Voice& v : ended) {
        hook(VoiceEvent{VoiceEventKind::Stopped, v.id, v.clip->name(), v.reason});
    }
}

void AudioMixer::MixVoice(Voice& v, float* out, int frames) {
    const AudioClip& clip = *v.clip;
    // Clip frames per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz output moves 0.5 each
    // time.
    const double step = static_cast<double>(v.pitch) * clip.frequency() / outputRate_;
    const float gain = v.mute ? 0.0f : v.volume * master_;
    const bool stereo = clip.channels() >= 2;
    for (int i = 0; i < frames; ++i) {
        // Silent voices skip the reads but still step, so they keep their place and end on time.
        if (gain > 0.0f) {
            const float left = Read(clip, v.position, 0, v.loop);
            const float right = stereo ? Read(clip, v.position, 1, v.loop) : left;
            out[2 * i] += left * gain;
            out[2 * i + 1] += right * gain;
        }
        if (!Step(v, step)) {
            // Mix moves the clock after all voices are done, so the offset counts from the start
            // of this buffer.
            End(v, VoiceStopReason::Ended, clock_ + static_cast<double>(i + 1) / outputRate_);
            return;
        }
    }
}

void AudioMixer::Mix(float* out, int frames) {
    if (frames <= 0) return;
    // The buffer is cleared before the pause check, so a paused mixer outputs silence and not old
    // data.
    std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
    std::lock_guard lock(mutex_);
    if (paused_) return;
    for (Voice& v : voices_) {
        if (v.state == Voice::State::Playing) MixVoice(v, out, frames);
    }
    clock_ += static_cast<double>(frames) / outputRate_;
    // Clipping waits until all voices are summed, since doing it per voice would change the mix.
    for (int i = 0; i < 2 * frames; ++i)
        out[i] = Mathf::Clamp(out[i], -1.0f, 1.0f);
}

}  // namespace sb
