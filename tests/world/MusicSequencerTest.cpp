#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/TypeRegistry.h"
#include "world/MusicSequencer.h"

namespace sb {
namespace {

std::shared_ptr<AudioClip> Clip(std::string name, int samples) {
    return std::make_shared<AudioClip>(std::move(name), AudioClip::kDefaultSampleRate, 1,
                                       std::vector<float>(static_cast<size_t>(samples), 0.1f));
}

struct Music {
    std::unique_ptr<Engine> engine = test::MakeEngine();
    AudioSource* source = nullptr;
    MusicSequencer* music = nullptr;

    // Clips named "1" to "5", each `samples` long.
    Music(std::vector<int> steps, int samples) {
        GameObject& object = engine->scene().CreateObject("MusicObject");
        source = object.AddComponent<AudioSource>();
        source->setPlayOnAwake(false);
        music = object.AddComponent<MusicSequencer>();
        music->steps = std::move(steps);
        music->clip1 = Clip("1", samples);
        music->clip2 = Clip("2", samples);
        music->clip3 = Clip("3", samples);
        music->clip4 = Clip("4", samples);
        music->clip5 = Clip("5", samples);
    }
    std::string Playing() const { return source->clip() ? source->clip()->name() : "-"; }
};

TEST(MusicSequencerTest, NothingHappensWhileTheSwitchIsClear) {
    Music m({1, 2, 3}, 100);
    test::StepFrames(*m.engine, 10);
    EXPECT_EQ(m.Playing(), "-");
    EXPECT_EQ(m.music->stepIndex, 0);
}

// Clips shorter than a frame end within it, so one step starts per frame: the opening 0..22 once,
// then 11..22 again and again.
TEST(MusicSequencerTest, OpeningPlaysOnceThenStepsElevenToTwentyTwoRepeat) {
    const std::vector<int> table{1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1,      // opening
                                 5, 4, 5, 4, 5, 4, 5, 4, 5, 4, 5, 3};  // repeated
    Music m(table, 100);
    m.music->musicOn = true;
    std::vector<int> expected;
    for (int i = 0; i < 23; ++i)
        expected.push_back(i);
    for (int round = 0; round < 2; ++round) {
        for (int i = 11; i < 23; ++i)
            expected.push_back(i);
    }
    for (size_t frame = 0; frame < expected.size(); ++frame) {
        m.engine->Step(test::kFrame);
        ASSERT_EQ(m.Playing(), std::to_string(table[static_cast<size_t>(expected[frame])]))
            << "frame " << frame;
    }
}

// Frames are 735 samples. A clip of 1685 samples is at 1470 = 1685 - 215 in its third frame: not
// yet due, so the next step waits for the clip's end; at 1684 samples the third frame is due.
TEST(MusicSequencerTest, NextStepStartsOnceThePositionPassesTheMargin) {
    for (int samples : {1685, 1684}) {
        SCOPED_TRACE(samples);
        Music m({1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1}, samples);
        m.music->musicOn = true;
        int frames = 0;
        while (m.music->stepIndex < 2 && frames < 10) {
            m.engine->Step(test::kFrame);
            ++frames;
        }
        EXPECT_EQ(frames, samples == 1685 ? 4 : 3);
    }
    EXPECT_FALSE(MusicSequencer::StepDue(1685.0f, 1470.0f));
    EXPECT_TRUE(MusicSequencer::StepDue(1685.0f, 1471.0f));
}

// A looping clip never stops and may wrap between two frames without passing the margin.
TEST(MusicSequencerTest, LoopingClipThatWrapsStillStepsOn) {
    Music m(std::vector<int>(23, 1), 2800);
    m.music->clip2 = Clip("2", 2800);
    m.music->steps[1] = 2;
    m.source->setLoop(true);
    m.music->musicOn = true;
    // Seen positions 735, 1470, 2205, then 2940 wraps to 140: the margin is never passed.
    test::StepFrames(*m.engine, 6);
    EXPECT_EQ(m.Playing(), "2");
    EXPECT_EQ(m.music->stepIndex, 2);
}

TEST(MusicSequencerTest, ShortTableLoopsOverWhatItHas) {
    Music m({1, 2, 3}, 100);
    m.music->clip3.reset();  // an empty clip field replays the current clip
    m.music->musicOn = true;
    std::string played;
    for (int frame = 0; frame < 7; ++frame) {
        m.engine->Step(test::kFrame);
        played += m.Playing();
    }
    EXPECT_EQ(played, "1221221");
}

}  // namespace
}  // namespace sb
