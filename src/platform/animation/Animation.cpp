/*
 * Turns clip playback into transform changes. Clips and settings live in the component, while an
 * AnimationPlayer, built on first need, holds one state per clip name and does the timing and
 * blending. Setters hand clips to the player through Sync, which does nothing until the player
 * exists; building the player then catches up on what was set before. Each late update advances
 * the player, resolves the targets, samples the blended values and writes them. The target list
 * runs parallel to the player's channels, so a channel index is valid in both.
 */
#include "platform/animation/Animation.h"

#include <algorithm>
#include <utility>

#include "platform/content/AnimationAssets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace sb {

namespace {

// Supplies the bind value of a channel, in the same units Write takes. The return after the switch
// is reached only by a value outside the enumerators.
float Read(const Transform& t, AnimatedProperty p) {
    switch (p) {
        case AnimatedProperty::LocalPositionX:
            return t.localPosition().x;
        case AnimatedProperty::LocalPositionY:
            return t.localPosition().y;
        case AnimatedProperty::LocalPositionZ:
            return t.localPosition().z;
        case AnimatedProperty::LocalEulerAnglesX:
            return t.localEulerAngles().x;
        case AnimatedProperty::LocalEulerAnglesY:
            return t.localEulerAngles().y;
        case AnimatedProperty::LocalEulerAnglesZ:
            return t.localEulerAngles().z;
        case AnimatedProperty::LocalScaleX:
            return t.localScale().x;
        case AnimatedProperty::LocalScaleY:
            return t.localScale().y;
        case AnimatedProperty::LocalScaleZ:
            return t.localScale().z;
        case AnimatedProperty::Active:
            return t.gameObject().activeSelf() ? 1.0f : 0.0f;
    }
    return AnimatedPropertyRestValue(p);
}

// Sets one component of a vector-valued transform property; unchanged values are not written,
// so a frozen state does not bump the transform's version every frame.
template <class Get, class Set>
void WriteAxis(Transform& t, int axis, float value, Get get, Set set) {
    // The accessors handle whole vectors, so the two axes this channel does not drive are read and
    // written back as they are.
    Vector3 v = (t.*get)();
    float& slot = axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
    if (slot == value) return;
    slot = value;
    (t.*set)(v);
}

// Depends on the declaration order of AnimatedProperty: three groups of x, y, z, then Active.
// Subtracting the start of the group gives the axis, so LocalEulerAnglesY, which is 4, becomes 4 -
// 3 = 1, the y axis. Reordering the enum means changing the offsets here.
void Write(Transform& t, AnimatedProperty p, float value) {
    const int index = static_cast<int>(p);
    if (p <= AnimatedProperty::LocalPositionZ) {
        WriteAxis(t, index, value, &Transform::localPosition, &Transform::setLocalPosition);
    } else if (p <= AnimatedProperty::LocalEulerAnglesZ) {
        WriteAxis(t, index - 3, value, &Transform::localEulerAngles,
                  &Transform::setLocalEulerAngles);
    } else if (p <= AnimatedProperty::LocalScaleZ) {
        WriteAxis(t, index - 6, value, &Transform::localScale, &Transform::setLocalScale);
    } else {
        const bool on = value > 0.5f;
        if (t.gameObject().activeSelf() != on) t.gameObject().SetActive(on);
    }
}

}  // namespace

// The player and the targets are left out on purpose: the copy must build its own states and find
// its own children, not write to those of the source.
Animation::Animation(const Animation& o)
    : Behaviour(o),
      clips_(o.clips_),
      clip_(o.clip_),
      playAutomatically_(o.playAutomatically_),
      wrapMode_(o.wrapMode_) {}

Animation::~Animation() = default;

AnimationPlayer& Animation::Player() {
    if (!player_) {
        // The player must be assigned before the Sync calls, which return at once without one.
        // Building it needs the owning object, whose path is passed along with the log.
        player_ = std::make_unique<AnimationPlayer>(&log(), gameObject().path());
        for (const auto& c : clips_)
            Sync(c);
        Sync(clip_);
    }
    return *player_;
}

void Animation::Sync(const std::shared_ptr<AnimationClip>& clip) {
    if (!player_ || !clip) return;
    const AnimationState* existing = player_->GetState(clip->name());
    // Compares the clip object, not just its name. Passing the same clip again leaves its running
    // state alone, while another clip of that name goes to AddClip and takes the state over.
    if (existing && existing->sharedClip() == clip) return;
    AnimationState* state = player_->AddClip(clip);
    if (wrapMode_ != WrapMode::Default) state->setWrapMode(wrapMode_);
}

// Adds or replaces states only: a state whose clip is no longer listed stays in the player.
void Animation::setClips(std::vector<std::shared_ptr<AnimationClip>> clips) {
    clips_ = std::move(clips);
    for (const auto& c : clips_)
        Sync(c);
}

void Animation::setClip(std::shared_ptr<AnimationClip> clip) {
    clip_ = std::move(clip);
    Sync(clip_);
}

void Animation::setWrapMode(WrapMode mode) {
    wrapMode_ = mode;
    // Without a player the stored mode is enough, because Sync applies it as the states are made.
    if (!player_) return;
    for (const auto& s : player_->states())
        s->setWrapMode(mode);
}

AnimationState* Animation::AddClip(std::shared_ptr<AnimationClip> clip) {
    if (!clip) return nullptr;
    // Replacing by name keeps one list entry per name, matching the player, which also finds
    // states by name. Null entries in the list are skipped.
    auto same = std::find_if(clips_.begin(), clips_.end(),
                             [&](const auto& c) { return c && c->name() == clip->name(); });
    if (same != clips_.end()) {
        *same = clip;
    } else {
        clips_.push_back(clip);
    }
    Player();
    // Needed even when the player was only just built: that syncs clip_ last, so an older default
    // clip of the same name would hold the state until this call puts the new one back.
    Sync(clip);
    return player_->GetState(clip->name());
}

bool Animation::Play() {
    return clip_ && Play(clip_->name());
}
bool Animation::Play(std::string_view name) {
    return Player().Play(name);
}
bool Animation::CrossFade(std::string_view name, float fadeLength) {
    return Player().CrossFade(name, fadeLength);
}
bool Animation::Blend(std::string_view name, float targetWeight, float fadeLength) {
    return Player().Blend(name, targetWeight, fadeLength);
}
void Animation::Stop() {
    Player().Stop();
}
void Animation::Stop(std::string_view name) {
    Player().Stop(name);
}
// The const queries do not build a player; before there is one, nothing can be playing.
bool Animation::IsPlaying(std::string_view name) const {
    return player_ && player_->IsPlaying(name);
}
bool Animation::isPlaying() const {
    return player_ && player_->isPlaying();
}
AnimationState* Animation::State(std::string_view name) {
    return Player().GetState(name);
}

Animation::PlayingStates Animation::playingStates() const {
    PlayingStates out;
    if (!player_) return out;
    for (const auto& s : player_->states()) {
        // Lists enabled states whatever their weight, so one faded to 0 but still enabled appears
        // too.
        if (!s->enabled()) continue;
        out.states.push_back(Json{{"name", s->name()},
                                  {"time", detail::SaveFloat(s->time())},
                                  {"weight", detail::SaveFloat(s->weight())},
                                  {"speed", detail::SaveFloat(s->speed())}});
    }
    return out;
}

void Animation::StartInternal() {
    Player();
    // A Play issued before the start (right after Instantiate, say) is not overridden.
    if (playAutomatically_ && !player_->isPlaying()) Play();
}

void Animation::LateUpdateInternal() {
    // Time moves first, so the pose written below belongs to this frame and not to the previous
    // one.
    Player().Advance(Component::time().deltaTime());
    Apply();
}

void Animation::BindChannels() {
    const auto& channels = player_->channels();
    // Only grows, so existing entries keep their handles when a later clip brings new channels.
    if (targets_.size() < channels.size()) targets_.resize(channels.size());
    for (size_t i = 0; i < channels.size(); ++i) {
        Target& target = targets_[i];
        if (target.transform) continue;
        Transform* t = transform().Find(channels[i].path);
        if (!t) continue;
        target.transform = t;
        // The bind value is taken once per channel. If the handle empties and another object is
        // found at the path, the first value stays, since the new read could pick up an already
        // animated pose.
        if (!target.bound) {
            target.bound = true;
            player_->SetBindValue(static_cast<int>(i), Read(*t, channels[i].property));
        }
    }
}

void Animation::Apply() {
    // Has to come before Sample: it reads the bind values while the transforms are still untouched
    // by this channel, and it sizes targets_ for the indexes used below. Channels whose object is
    // not found are skipped.
    BindChannels();
    for (const AnimationPlayer::SampledValue& v : player_->Sample()) {
        if (Transform* t = targets_[v.channel].transform.get()) Write(*t, v.property, v.value);
    }
}

SB_REGISTER_COMPONENT(Animation) {
    t.ExecutionOrder(Animation::kExecutionOrder);
    // Clips and wrap mode are bound to the setters rather than the fields, so a change made while
    // the player exists also reaches its states.
    t.Property("clips", &Animation::clips, &Animation::setClips);
    t.Property("clip", &Animation::clip, &Animation::setClip);
    t.Property("playAutomatically", &Animation::playAutomatically,
               &Animation::setPlayAutomatically);
    t.Property("wrapMode", &Animation::wrapMode, &Animation::setWrapMode);
    t.ReadOnly("isPlaying", &Animation::isPlaying);
    t.ReadOnly("states", &Animation::playingStates);
    t.Start(&Animation::StartInternal);
    t.LateUpdate(&Animation::LateUpdateInternal);
}

}  // namespace sb
