#pragma once
// Plays the music as a sequence of five clips on the AudioSource of its own object (MusicObject).
// The step table names which clip comes next: steps 0 to 10 play once as an opening, then steps
// 11 to 22 repeat for as long as the scene lives. Works only while `musicOn` is set; the run
// director and the music switch action set and clear it.
//
// A step starts when the playing clip is within kSwitchMargin samples of its end, and also when
// the source has stopped by itself or its position went back (a looping clip wrapped between two
// frames): either way the clip is over and the sequence goes on. A table shorter than 23 entries
// loops over what it has (from step 11 when it has more than 11 entries, else from step 0); an
// empty clip field leaves the current clip, like a step value outside 1..5. Both are reported
// once at start.
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"

namespace sb {

class AudioSource;

class MusicSequencer : public Behaviour {
public:
    MusicSequencer() = default;
    // Copies take the inspector values, not the position seen last frame.
    MusicSequencer(const MusicSequencer& o);

    // Scene data: each entry 1 to 5 selects clip1 to clip5.
    std::vector<int> steps;
    std::shared_ptr<AudioClip> clip1;
    std::shared_ptr<AudioClip> clip2;
    std::shared_ptr<AudioClip> clip3;
    std::shared_ptr<AudioClip> clip4;
    std::shared_ptr<AudioClip> clip5;
    // Index of the next step in `steps`.
    int stepIndex = 0;
    // Length in samples of the clip started last.
    float clipSamples = 0.0f;
    bool musicOn = false;

    static constexpr int kTableLength = 23;         // steps 0..22
    static constexpr int kLoopStart = 11;           // the repeating part starts here
    static constexpr float kSwitchMargin = 215.0f;  // samples before the clip's end

    // Per-frame message.
    void MusicSequenceUpdate();
    // Start message: reports a short table or empty clip fields once.
    void CheckTable();

    // Whether the next step is due for a clip of `clipSamples` samples at `positionSamples`.
    static bool StepDue(float clipSamples, float positionSamples) {
        return clipSamples - kSwitchMargin < positionSamples;
    }

private:
    void StartNextStep(AudioSource& source);
    const std::shared_ptr<AudioClip>* ClipForStep(int value) const;
    // The index that follows `index` in a table of `count` entries.
    static int NextIndex(int index, int count);

    // Runtime state, not copied: the position seen last frame, while a step is playing.
    float lastPosition_ = -1.0f;
};

}  // namespace sb
