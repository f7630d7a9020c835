#pragma once
// The animation state model of one animated object: a state per clip, playback control (play,
// cross-fade, blend, stop), the per-frame step and the blended sample. The Animation component
// wraps it: each frame it calls Advance(deltaTime), then Sample(), and writes every sampled value
// to the child transform at the value's path.
//
// Blending: per animated value (channel), every enabled state with weight > 0 whose clip drives
// it contributes its curve value with its weight. With total weight W >= 1 the result is the
// weighted mean; with W < 1 the remaining 1 - W is the channel's bind value (the value before any
// animation, supplied by the component through SetBindValue; by default 0, or 1 for scale and
// "active"). A channel no state contributes to is left out of the sample, so the object keeps
// whatever value it has. Layers only scope Play and CrossFade; they carry no priority in the blend.
//
// Fades run in the player's time step (dt, not scaled by state speed) and move the weight
// linearly from where it is to the target over the fade length.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatedProperty.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationState.h"

namespace sb {

class Log;

class AnimationPlayer {
public:
    // A (path, property) pair driven by at least one clip of this player.
    struct Channel {
        std::string path;
        AnimatedProperty property;
        float bindValue;
    };
    // One blended value; `path` views the channel's path (valid until the next AddClip).
    struct SampledValue {
        int channel;
        std::string_view path;
        AnimatedProperty property;
        float value;
    };

    // `log` (may be null) receives one error per unknown clip name used with Play, CrossFade or
    // Blend; `owner` (an object path, say) starts those lines.
    explicit AnimationPlayer(Log* log = nullptr, std::string owner = {});

    // Adds a state named after the clip, or gives an existing state of that name the new clip
    // (the state starts over: stopped, speed 1, the clip's wrap mode). Null clips are ignored
    // and give null. Allocates; not for the per-frame path.
    AnimationState* AddClip(std::shared_ptr<const AnimationClip> clip);

    // The state named `name`, or null.
    AnimationState* GetState(std::string_view name);
    const AnimationState* GetState(std::string_view name) const;
    AnimationState* operator[](std::string_view name) { return GetState(name); }
    const std::vector<std::unique_ptr<AnimationState>>& states() const { return states_; }

    // Rewinds `name` and plays it at weight 1 at once; stops every other state of its layer.
    // Returns false (and does nothing) for an unknown name.
    bool Play(std::string_view name);
    // Fades `name` in to weight 1 and every other state of its layer out to 0 over `fadeLength`
    // seconds; states that reach 0 stop. A target that was not playing starts at time 0 and
    // weight 0. A fade length <= 0 switches at once.
    bool CrossFade(std::string_view name, float fadeLength = 0.3f);
    // Moves the weight of `name` to `targetWeight` over `fadeLength` seconds, starting it (time
    // 0, weight 0) when it was not playing; other states are untouched. A state blended to 0
    // keeps playing at weight 0.
    bool Blend(std::string_view name, float targetWeight = 1.0f, float fadeLength = 0.3f);
    // Stops (disables, rewinds, weight 0) every state, or the named one.
    void Stop();
    void Stop(std::string_view name);

    bool IsPlaying(std::string_view name) const;
    // Whether any state plays.
    bool isPlaying() const;

    // One step of `dt` seconds: fades progress, then the times of enabled states move by
    // dt × speed and wrap; Once states that run off their end stop (their end pose still goes
    // into the next Sample). Does not allocate.
    void Advance(float dt);

    // The blended values of the current state, one per contributing channel in channel order.
    // Does not allocate. The reference is valid until the next Sample or AddClip.
    const std::vector<SampledValue>& Sample();

    const std::vector<Channel>& channels() const { return channels_; }
    // The channel of (path, property), or -1.
    int FindChannel(std::string_view path, AnimatedProperty property) const;
    void SetBindValue(int channel, float value);

private:
    AnimationState* Require(std::string_view name, const char* operation);
    void StopOthersOfLayer(const AnimationState& keep, float fadeLength);

    Log* log_;
    std::string owner_;
    std::vector<std::unique_ptr<AnimationState>> states_;
    std::vector<Channel> channels_;
    std::vector<std::string> reportedNames_;

    // Sample buffers, sized by AddClip.
    std::vector<float> clipValues_;
    std::vector<float> weightedSum_;
    std::vector<float> totalWeight_;
    std::vector<SampledValue> sample_;
};

}  // namespace sb
