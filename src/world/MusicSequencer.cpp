/*
 * Plays a table of clip numbers one after another on the object's AudioSource. Each frame the
 * update compares the playback position with the one it saw last, and when the current clip has
 * ended it calls StartNextStep, which picks the clip, plays it and moves `stepIndex` on.
 * `lastPosition_` ties these together: a negative value means that no playback is being followed,
 * and zero or more means that a stop or a jump back counts as an end.
 */
#include "world/MusicSequencer.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/content/AssetTraits.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"

namespace sb {

// `lastPosition_` is not copied, since it describes the playback of the original's source; a copy
// begins with the member's default.
MusicSequencer::MusicSequencer(const MusicSequencer& o)
    : Behaviour(o),
      steps(o.steps),
      clip1(o.clip1),
      clip2(o.clip2),
      clip3(o.clip3),
      clip4(o.clip4),
      clip5(o.clip5),
      stepIndex(o.stepIndex),
      clipSamples(o.clipSamples),
      musicOn(o.musicOn) {}

void MusicSequencer::CheckTable() {
    if (steps.size() < static_cast<size_t>(kTableLength)) {
        log().Warning("{}: the music table has {} steps of {}; it loops over the steps it has",
                      gameObject().path(), steps.size(), kTableLength);
    }
    int empty = 0;
    for (const auto* clip : {&clip1, &clip2, &clip3, &clip4, &clip5}) {
        if (!*clip) ++empty;
    }
    if (empty > 0) {
        log().Warning(
            "{}: {} of the five music clips are empty; their steps replay the current clip",
            gameObject().path(), empty);
    }
}

// Null means the number names no clip, while a non-null result may still point to an empty clip;
// the caller must test both.
const std::shared_ptr<AudioClip>* MusicSequencer::ClipForStep(int value) const {
    switch (value) {
        case 1:
            return &clip1;
        case 2:
            return &clip2;
        case 3:
            return &clip3;
        case 4:
            return &clip4;
        case 5:
            return &clip5;
        default:
            return nullptr;
    }
}

int MusicSequencer::NextIndex(int index, int count) {
    const int end = count < kTableLength ? count : kTableLength;
    // A table that does not reach past kLoopStart has no repeating part and starts over at 0, so a
    // single step repeats itself.
    const int loopStart = end > kLoopStart ? kLoopStart : 0;
    ++index;
    return (index >= end || index < 0) ? loopStart : index;
}

void MusicSequencer::StartNextStep(AudioSource& source) {
    const int count = static_cast<int>(steps.size());
    // A stored index outside the table (scene data) continues with the repeating part.
    if (stepIndex < 0 || stepIndex >= count) stepIndex = count > kLoopStart ? kLoopStart : 0;
    // The index is in range only if the table is not empty, which the caller checks first.
    const std::shared_ptr<AudioClip>* clip = ClipForStep(steps[static_cast<size_t>(stepIndex)]);
    // Without a clip for this step the source keeps the one it has, and Play starts that again.
    if (clip && *clip) source.setClip(*clip);
    source.Play();
    // From here `stepIndex` names the step to play next, not the one now sounding.
    stepIndex = NextIndex(stepIndex, count);
    clipSamples = source.clip() ? static_cast<float>(source.clip()->frameCount()) : 0.0f;
    // Zero marks the clip as started, so the next update can tell that it stopped.
    lastPosition_ = 0.0f;
}

void MusicSequencer::MusicSequenceUpdate() {
    AudioSource* source = GetComponent<AudioSource>();
    // A switched-off source plays nothing; stepping through the table meanwhile would only skip
    // music. Whoever switches the music on again restarts the current clip, so the position seen
    // before means nothing then.
    if (!musicOn || steps.empty() || !source || !source->isActiveAndEnabled()) {
        lastPosition_ = -1.0f;
        return;
    }

    const bool playing = source->isPlaying();
    float position = 0.0f;
    if (playing && source->clip()) {
        // Converts seconds to sample frames, the unit of `clipSamples`: 2.5 s at 44100 Hz is
        // 110250.
        position = std::round(source->time() * static_cast<float>(source->clip()->frequency()));
    }
    const bool startedBefore = lastPosition_ >= 0.0f;
    // Besides StepDue, a clip seen before counts as over when the source has stopped or its
    // position fell back, say from 110250 to 900 as on a loop. Without `startedBefore`, the
    // restart after a muted stretch would be taken for an end.
    const bool over =
        StepDue(clipSamples, position) || (startedBefore && (!playing || position < lastPosition_));
    if (over) {
        StartNextStep(*source);
    } else {
        lastPosition_ = position;
    }
}

SB_REGISTER_COMPONENT(MusicSequencer) {
    t.Field("steps", &MusicSequencer::steps);
    t.Field("clip1", &MusicSequencer::clip1);
    t.Field("clip2", &MusicSequencer::clip2);
    t.Field("clip3", &MusicSequencer::clip3);
    t.Field("clip4", &MusicSequencer::clip4);
    t.Field("clip5", &MusicSequencer::clip5);
    t.Field("stepIndex", &MusicSequencer::stepIndex);
    t.Field("clipSamples", &MusicSequencer::clipSamples);
    t.Field("musicOn", &MusicSequencer::musicOn);
    t.Start(&MusicSequencer::CheckTable);
    t.Update(&MusicSequencer::MusicSequenceUpdate);
}

}  // namespace sb
