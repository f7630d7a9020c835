#pragma once
// The playback state of one clip inside an AnimationPlayer: where it is (time), how fast it runs,
// how much it counts in the blend (weight) and whether it runs at all (enabled). States are made
// and owned by the player; a pointer to one is valid as long as its player.
//
// Time is in seconds of the clip. A Loop state keeps its time in [0, length), a PingPong state in
// [0, 2 × length) (sampled forwards then backwards); Once and ClampForever states count on past
// the end (ClampForever samples the end). Speed scales the player's time step: 0 freezes the state,
// a negative speed plays it backwards (a Once state then ends when its time reaches 0).
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/WrapMode.h"

namespace sb {

class AnimationState {
public:
    AnimationState(std::string name, std::shared_ptr<const AnimationClip> clip);

    const std::string& name() const { return name_; }
    const AnimationClip& clip() const { return *clip_; }
    const std::shared_ptr<const AnimationClip>& sharedClip() const { return clip_; }
    float length() const { return clip_->length(); }

    float time() const { return time_; }
    void setTime(float seconds) { time_ = seconds; }
    // time / length; 0 for a clip of length 0.
    float normalizedTime() const;
    void setNormalizedTime(float t) { time_ = t * length(); }

    float speed() const { return speed_; }
    void setSpeed(float s) { speed_ = s; }

    float weight() const { return weight_; }
    // Sets the weight at once and cancels a fade in progress.
    void setWeight(float w);

    // Starts as the clip's mode; Default (here or on the clip) plays as Once.
    WrapMode wrapMode() const { return wrapMode_; }
    void setWrapMode(WrapMode mode) { wrapMode_ = mode; }

    // Whether the state runs and counts in the blend. Disabling pauses it where it is (Stop
    // rewinds it); enabling it directly touches no other state.
    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }

    // States of one layer replace each other in Play and CrossFade; other layers are untouched.
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    // Where in the clip the state samples at its current time: wrapped per mode.
    float SampleTime() const;

private:
    friend class AnimationPlayer;

    // The mode in effect: Default resolved through the clip, then to Once.
    WrapMode EffectiveWrapMode() const;
    // Moves time by dt × speed and wraps it. Returns true when a Once state has run off its end
    // (the caller stops it).
    bool AdvanceTime(float dt);
    // Moves the weight along the fade; returns true when a fade that stops the state ended at 0.
    bool AdvanceFade(float dt);
    void FadeTo(float target, float fadeLength, bool stopAtZero);
    // Disabled, weight 0, time 0, no fade.
    void Reset();

    std::string name_;
    std::shared_ptr<const AnimationClip> clip_;
    float time_ = 0.0f;
    float speed_ = 1.0f;
    float weight_ = 0.0f;
    WrapMode wrapMode_ = WrapMode::Default;
    bool enabled_ = false;
    int layer_ = 0;

    // Linear fade of the weight from fadeFrom_ to fadeTo_ over fadeLength_ seconds of player time.
    bool fading_ = false;
    bool stopAtZero_ = false;
    float fadeFrom_ = 0.0f;
    float fadeTo_ = 0.0f;
    float fadeLength_ = 0.0f;
    float fadeElapsed_ = 0.0f;

    // A Once state that ended in the last Advance still gives its end pose, at the weight it had,
    // to the Sample that follows, so the object rests exactly at the clip's end.
    bool finalPending_ = false;
    float finalTime_ = 0.0f;
    float finalWeight_ = 0.0f;

    // Player channel of each clip binding (filled by the player).
    std::vector<int> channelOfBinding_;
};

}  // namespace sb
