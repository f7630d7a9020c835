#pragma once
// Plays animation clips on a scene object and its children: the component side of
// AnimationPlayer. Each clip drives transform values of the objects at its paths, relative to this
// component's object ("" is the object itself).
//
// Clips: `clips` lists the clips it can play and `clip` is the default clip, played at start
// when `playAutomatically` is set and nothing plays yet. A state is made per clip, named after
// it, when the player is first needed (start, or the first call of an operation); clips given
// later through the setters or AddClip get their states at once. `wrapMode` other than Default
// overrides the clips' own modes; setting it sets the mode of every state (scene data writes it
// as the enum's number: 0 Default, 1 Once, 2 Loop, 3 PingPong, 4 ClampForever).
//
// Each frame, in the late per-frame phase (after per-frame messages, routines and invokes, so
// this frame's Play calls are seen), an enabled component advances its states by the frame's
// scaled deltaTime, blends them and writes the values to the transforms. The type runs early in
// that phase (execution order -1000), so other late per-frame code sees the animated pose. A
// disabled component neither advances nor writes.
//
// Targets are resolved by path once and kept as handles (looked up again only while missing).
// The first time a value is driven, its current value is taken as the bind pose: states with a
// total weight below 1 blend toward it. "active" channels switch the target object's own active
// flag (> 0.5 is active).
//
// A copy (Instantiate) takes the clips and settings and starts with fresh playback state.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/animation/AnimationState.h"
#include "platform/animation/WrapMode.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Json.h"

namespace sb {

class Transform;

class Animation : public Behaviour {
public:
    // The playing states for the state dump: [{"name", "time", "weight", "speed"}, ...].
    struct PlayingStates {
        Json states = Json::array();
        static PlayingStates FromJson(const Json& json, std::string_view) { return {json}; }
        Json ToJson() const { return states; }
    };

    static constexpr int kExecutionOrder = -1000;

    Animation() = default;
    Animation(const Animation& o);
    ~Animation() override;

    const std::vector<std::shared_ptr<AnimationClip>>& clips() const { return clips_; }
    void setClips(std::vector<std::shared_ptr<AnimationClip>> clips);
    const std::shared_ptr<AnimationClip>& clip() const { return clip_; }
    // Makes the clip playable too (gives it a state) when it is not in `clips`.
    void setClip(std::shared_ptr<AnimationClip> clip);
    bool playAutomatically() const { return playAutomatically_; }
    void setPlayAutomatically(bool on) { playAutomatically_ = on; }
    WrapMode wrapMode() const { return wrapMode_; }
    void setWrapMode(WrapMode mode);

    // Adds `clip` (or replaces the clip of its name, restarting that state) and returns its
    // state; null for a null clip.
    AnimationState* AddClip(std::shared_ptr<AnimationClip> clip);

    // The default clip; false when there is none.
    bool Play();
    // See AnimationPlayer: unknown names do nothing, return false and are logged once per name.
    bool Play(std::string_view name);
    bool CrossFade(std::string_view name, float fadeLength = 0.3f);
    bool Blend(std::string_view name, float targetWeight = 1.0f, float fadeLength = 0.3f);
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;

    // The state of the named clip, or null; valid as long as this component. Writing its speed
    // (0 freezes it), time or weight takes effect in the next frame's step.
    AnimationState* State(std::string_view name);
    AnimationState* operator[](std::string_view name) { return State(name); }

    PlayingStates playingStates() const;

    // Bindings of the engine messages.
    void StartInternal();
    void LateUpdateInternal();

private:
    struct Target {
        Handle<Transform> transform;
        bool bound = false;  // bind value taken
    };

    AnimationPlayer& Player();
    // Adds a state for `clip` unless one with that very clip exists.
    void Sync(const std::shared_ptr<AnimationClip>& clip);
    // Resolves the targets of new or missing channels and takes their bind values.
    void BindChannels();
    void Apply();

    std::vector<std::shared_ptr<AnimationClip>> clips_;
    std::shared_ptr<AnimationClip> clip_;
    bool playAutomatically_ = true;
    WrapMode wrapMode_ = WrapMode::Default;

    // Runtime state, never copied.
    std::unique_ptr<AnimationPlayer> player_;
    std::vector<Target> targets_;  // per player channel
};

}  // namespace sb
