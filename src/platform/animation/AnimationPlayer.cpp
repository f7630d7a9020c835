/*
 * Keeps one state per clip and blends their curves into shared channels. AddClip maps each clip
 * binding to a channel by path and property, so clips that drive the same value meet in one slot.
 * Play, CrossFade and Blend only set up weights and fades; Advance then moves fades and times, and
 * Sample sums the weighted curve values per channel. Sample belongs after each Advance, because
 * the end pose of a finished state is dropped by the next Advance.
 */
#include "platform/animation/AnimationPlayer.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace sb {

AnimationPlayer::AnimationPlayer(Log* log, std::string owner)
    : log_(log), owner_(std::move(owner)) {}

AnimationState* AnimationPlayer::AddClip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) return nullptr;
    AnimationState* state = GetState(clip->name());
    // Assigning in place keeps pointers to the state valid. Everything set on it goes back to its
    // default, the layer included, while channels of the old clip stay in the list.
    if (state) {
        *state = AnimationState(clip->name(), clip);
    } else {
        states_.push_back(std::make_unique<AnimationState>(clip->name(), clip));
        state = states_.back().get();
    }

    // This list runs parallel to the clip's bindings: entry i is the channel of binding i, which
    // is how Sample finds the slot for each curve value.
    state->channelOfBinding_.clear();
    for (const AnimationClip::Binding& b : clip->bindings()) {
        int channel = FindChannel(b.path, b.property);
        if (channel < 0) {
            channel = static_cast<int>(channels_.size());
            channels_.push_back({b.path, b.property, AnimatedPropertyRestValue(b.property)});
        }
        state->channelOfBinding_.push_back(channel);
    }

    size_t widest = 0;
    for (const auto& s : states_)
        widest = std::max(widest, s->clip().bindings().size());
    // Room for the clip with the most bindings, so that Sample can fill the buffer each frame
    // without growing it.
    clipValues_.reserve(widest);
    weightedSum_.resize(channels_.size());
    totalWeight_.resize(channels_.size());
    // The old entries hold views of channel paths, which may have moved when channels_ grew, so
    // they must not outlive this call.
    sample_.clear();
    sample_.reserve(channels_.size());
    return state;
}

AnimationState* AnimationPlayer::GetState(std::string_view name) {
    for (const auto& s : states_) {
        if (s->name() == name) return s.get();
    }
    return nullptr;
}

const AnimationState* AnimationPlayer::GetState(std::string_view name) const {
    for (const auto& s : states_) {
        if (s->name() == name) return s.get();
    }
    return nullptr;
}

AnimationState* AnimationPlayer::Require(std::string_view name, const char* operation) {
    if (AnimationState* s = GetState(name)) return s;
    // The name alone decides whether an error was already logged: one reported by Play stays
    // silent when CrossFade or Blend asks for it later.
    if (log_ &&
        std::find(reportedNames_.begin(), reportedNames_.end(), name) == reportedNames_.end()) {
        reportedNames_.emplace_back(name);
        if (owner_.empty()) {
            log_->Error("{}: no animation clip named \"{}\"", operation, name);
        } else {
            log_->Error("{}: {}: no animation clip named \"{}\"", owner_, operation, name);
        }
    }
    return nullptr;
}

void AnimationPlayer::StopOthersOfLayer(const AnimationState& keep, float fadeLength) {
    for (const auto& s : states_) {
        if (s.get() == &keep || s->layer() != keep.layer()) continue;
        if (fadeLength <= 0.0f) {
            s->Reset();
        } else if (s->enabled() || s->weight() > 0.0f) {
            s->FadeTo(0.0f, fadeLength, true);
        }
    }
}

bool AnimationPlayer::Play(std::string_view name) {
    AnimationState* target = Require(name, "Play");
    if (!target) return false;
    StopOthersOfLayer(*target, 0.0f);
    // Reset also ends a fade in progress on the target; speed, layer and wrap mode survive it.
    target->Reset();
    target->enabled_ = true;
    target->weight_ = 1.0f;
    return true;
}

bool AnimationPlayer::CrossFade(std::string_view name, float fadeLength) {
    AnimationState* target = Require(name, "CrossFade");
    if (!target) return false;
    StopOthersOfLayer(*target, fadeLength);
    // A running target keeps its time and its present weight, so the fade goes on from there: from
    // weight 0.4 over 0.3 s it stands at 0.7 after 0.15 s. A disabled target starts over, even if
    // it was paused midway.
    if (!target->enabled()) {
        target->Reset();
        target->enabled_ = true;
    }
    // Passing false replaces the stop flag of an earlier fade-out, so a state caught while fading
    // out is not stopped when this fade ends.
    target->FadeTo(1.0f, fadeLength, false);
    return true;
}

bool AnimationPlayer::Blend(std::string_view name, float targetWeight, float fadeLength) {
    AnimationState* target = Require(name, "Blend");
    if (!target) return false;
    if (!target->enabled()) {
        target->Reset();
        target->enabled_ = true;
    }
    target->FadeTo(targetWeight, fadeLength, false);
    return true;
}

void AnimationPlayer::Stop() {
    for (const auto& s : states_)
        s->Reset();
}

void AnimationPlayer::Stop(std::string_view name) {
    if (AnimationState* s = GetState(name)) s->Reset();
}

bool AnimationPlayer::IsPlaying(std::string_view name) const {
    const AnimationState* s = GetState(name);
    return s && s->enabled();
}

bool AnimationPlayer::isPlaying() const {
    for (const auto& s : states_) {
        if (s->enabled()) return true;
    }
    return false;
}

void AnimationPlayer::Advance(float dt) {
    for (const auto& s : states_) {
        AnimationState& state = *s;
        state.finalPending_ = false;
        // The fade goes first: a state whose fade-out ends in this step is reset without moving
        // its time and adds nothing to the next Sample.
        if (state.AdvanceFade(dt)) {
            state.Reset();
            continue;
        }
        if (!state.enabled_ || !state.AdvanceTime(dt)) continue;
        // Reset zeroes the weight and clears finalPending_, so the weight is saved before it and
        // the end pose is marked after it. A state that ended at weight 0 leaves no pose.
        const float weight = state.weight_;
        const float endTime = state.finalTime_;
        state.Reset();
        state.finalPending_ = weight > 0.0f;
        state.finalWeight_ = weight;
        state.finalTime_ = endTime;
    }
}

const std::vector<AnimationPlayer::SampledValue>& AnimationPlayer::Sample() {
    std::fill(weightedSum_.begin(), weightedSum_.end(), 0.0f);
    std::fill(totalWeight_.begin(), totalWeight_.end(), 0.0f);
    for (const auto& s : states_) {
        const AnimationState& state = *s;
        float weight = 0.0f;
        float time = 0.0f;
        if (state.enabled_ && state.weight_ > 0.0f) {
            weight = state.weight_;
            time = state.SampleTime();
        } else if (state.finalPending_) {
            // A state that ended in the last Advance is already disabled and rewound, so its saved
            // weight and time stand in for the live ones.
            weight = state.finalWeight_;
            time = state.finalTime_;
        } else {
            continue;
        }
        state.clip_->Sample(time, clipValues_);
        for (size_t i = 0; i < clipValues_.size(); ++i) {
            const int c = state.channelOfBinding_[i];
            weightedSum_[c] += weight * clipValues_[i];
            totalWeight_[c] += weight;
        }
    }

    sample_.clear();
    for (size_t c = 0; c < channels_.size(); ++c) {
        const float total = totalWeight_[c];
        if (!(total > 0.0f)) continue;
        const Channel& channel = channels_[c];
        // Weights 1 and 1 on values 10 and 20 give 30 / 2 = 15. Weights 0.5 and 0.25 on the same
        // values with bind value 2 give 10 + 0.25 × 2 = 10.5. Both forms agree at a total of 1, so
        // the value does not jump there.
        const float value = total >= 1.0f ? weightedSum_[c] / total
                                          : weightedSum_[c] + (1.0f - total) * channel.bindValue;
        sample_.push_back({static_cast<int>(c), channel.path, channel.property, value});
    }
    return sample_;
}

// Channels are only appended, so an index found here stays valid after later AddClip calls.
int AnimationPlayer::FindChannel(std::string_view path, AnimatedProperty property) const {
    for (size_t c = 0; c < channels_.size(); ++c) {
        if (channels_[c].path == path && channels_[c].property == property) {
            return static_cast<int>(c);
        }
    }
    return -1;
}

void AnimationPlayer::SetBindValue(int channel, float value) {
    // Out-of-range indices are ignored, so a -1 from FindChannel can be passed straight in.
    if (channel >= 0 && channel < static_cast<int>(channels_.size())) {
        channels_[channel].bindValue = value;
    }
}

}  // namespace sb
