/*
 * Feeds small JSON clip definitions through parsing and synthesis, then judges the result by
 * measuring samples instead of comparing stored audio. Pitch is estimated by counting sign
 * changes, loudness by the largest absolute sample, and both take a time window in seconds so one
 * clip can be checked piece by piece. Definitions that must fail are checked by the text of the
 * exception. The last test runs the clip files of the content directory through the same path, so
 * a broken asset fails here too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <fmt/format.h>

#include "platform/audio/ClipSynth.h"
#include "platform/core/ContentError.h"
#include "platform/core/Json.h"

namespace sb {
namespace {

constexpr int kRate = ClipSynth::kSampleRate;
constexpr const char* kSource = "content/audio/Test.clip.json";

// The same source string goes to the parser and to the synthesiser, so an error from either stage
// can name it. It also yields the clip name: "content/audio/Test.clip.json" gives "Test".
std::shared_ptr<AudioClip> Synth(const std::string& text) {
    return ClipSynth::FromJson(ParseContentJson(text, kSource), kSource);
}

// Plain text concatenation, so the argument must be one complete JSON object; several segments
// need their own list written out.
std::string OneSegment(const std::string& segment) {
    return R"({"segments": [)" + segment + "]}";
}

// Sign changes in [from, to) seconds.
int ZeroCrossings(const AudioClip& clip, double from, double to) {
    int count = 0;
    // The casts cut down to whole sample indexes. The loop starts one past the first index because
    // each step looks back one sample, which keeps both samples inside the range.
    const int first = static_cast<int>(from * kRate), last = static_cast<int>(to * kRate);
    for (int i = first + 1; i < last; ++i) {
        // The comparison adds 0 or 1. Zero counts as not negative, so silence gives no crossings
        // and a sample of exactly zero between two signs is not counted twice.
        count += (clip.Sample(i - 1, 0) < 0.0f) != (clip.Sample(i, 0) < 0.0f);
    }
    return count;
}

float Peak(const AudioClip& clip, double from, double to) {
    float peak = 0.0f;
    // The end is exclusive, so adjoining windows such as 0.0 to 0.1 and 0.1 to 0.2 do not share a
    // sample. An empty range returns 0.
    for (int i = static_cast<int>(from * kRate); i < static_cast<int>(to * kRate); ++i) {
        peak = std::max(peak, std::fabs(clip.Sample(i, 0)));
    }
    return peak;
}

TEST(ClipSynthTest, ToneHasRequestedLengthAndFormat) {
    auto clip = Synth(OneSegment(R"({"type": "tone", "frequency": 440, "duration": 0.5})"));
    EXPECT_EQ(clip->name(), "Test");
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frameCount(), 22050);
    EXPECT_DOUBLE_EQ(clip->length(), 0.5);
    // A sampled sine need not hit its crest exactly. At 440 Hz a cycle has about 100 samples,
    // which brings the largest one well within the tolerance.
    EXPECT_NEAR(Peak(*clip, 0.0, 0.5), 1.0f, 1e-3f);
}

TEST(ClipSynthTest, EveryWaveformHasTheRequestedFrequency) {
    for (const char* waveform : {"sine", "square", "triangle", "saw"}) {
        for (int hz : {110, 440, 2000}) {
            // The doubled braces are how fmt writes literal JSON braces; single ones are its
            // placeholders.
            auto clip = Synth(OneSegment(fmt::format(
                R"({{"type": "tone", "waveform": "{}", "frequency": {}, "duration": 1}})", waveform,
                hz)));
            // A cycle changes sign twice, so 440 Hz over one second gives about 880 crossings. The
            // slack of 2 covers the cycles cut at the two ends.
            EXPECT_NEAR(ZeroCrossings(*clip, 0.0, 1.0), 2 * hz, 2) << waveform << " " << hz;
        }
    }
}

TEST(ClipSynthTest, NoteNamesAndLengthsFollowTheTempo) {
    // tempo 240: one beat is 0.25 s, so ":4" lasts one second.
    const struct {
        const char* note;
        double hz;
    } cases[] = {
        {"A4", 440.0}, {"C4", 261.626}, {"F#3", 184.997}, {"Bb2", 116.541}, {"C#6", 1108.73}};
    for (const auto& c : cases) {
        auto clip = Synth(OneSegment(
            fmt::format(R"({{"type": "notes", "tempo": 240, "notes": "{}:4"}})", c.note)));
        EXPECT_EQ(clip->frameCount(), kRate) << c.note;
        EXPECT_NEAR(ZeroCrossings(*clip, 0.0, 1.0), 2.0 * c.hz, 2.0) << c.note;
    }
}

TEST(ClipSynthTest, NoteSequenceRestsAreSilent) {
    auto clip = Synth(OneSegment(R"({"type": "notes", "tempo": 120, "notes": "A4 - A5:2",
                                     "waveform": "triangle", "volume": 0.5})"));
    // At tempo 120 a beat lasts 0.5 s. One beat of A4, one of rest and two of A5 make four beats,
    // or 2.0 s.
    EXPECT_DOUBLE_EQ(clip->length(), 2.0);
    EXPECT_NEAR(ZeroCrossings(*clip, 0.0, 0.5), 440, 2);
    // Compared exactly, not within a tolerance: a rest must leave pure zeros with no tail of the
    // note before it.
    EXPECT_EQ(Peak(*clip, 0.5, 1.0), 0.0f);
    // A5 is 880 Hz and lasts one second here, hence 1760 crossings.
    EXPECT_NEAR(ZeroCrossings(*clip, 1.0, 2.0), 1760, 2);
    EXPECT_NEAR(Peak(*clip, 1.0, 2.0), 0.5f, 1e-3f);
}

TEST(ClipSynthTest, SweepFollowsItsCurve) {
    // 200 -> 800 Hz over 1 s; in the middle tenth a linear sweep is near 500 Hz, an exponential
    // one near 400 Hz.
    for (auto [curve, midHz] : {std::pair{"linear", 500}, std::pair{"exponential", 400}}) {
        auto clip = Synth(OneSegment(fmt::format(
            R"({{"type": "sweep", "from": 200, "to": 800, "curve": "{}", "duration": 1}})",
            curve)));
        // This expects 100 crossings for linear and 80 for exponential, so a slack of 3 still
        // tells the curves apart.
        EXPECT_NEAR(ZeroCrossings(*clip, 0.45, 0.55), 2 * midHz * 0.1, 3) << curve;
        // The pitch already moves inside this window. Linear goes from 200 to 230 Hz, averaging
        // 215, which gives about 21.5 crossings against the 20 expected; the slack has to absorb
        // that.
        EXPECT_NEAR(ZeroCrossings(*clip, 0.0, 0.05), 2 * 200 * 0.05, 3) << curve;
        EXPECT_NEAR(ZeroCrossings(*clip, 0.95, 1.0), 2 * 800 * 0.05, 3) << curve;
    }
}

TEST(ClipSynthTest, SegmentsAreSilentOutsideTheirEnvelope) {
    // A layered tone at 0.1..0.2 s, then one placed after the previous segment (0.2..0.3 s) with
    // an attack-decay-sustain-release shape, then a tone at 0.5..0.6 s.
    auto clip = Synth(R"({"segments": [
        {"type": "tone", "start": 0.1, "frequency": 1000, "duration": 0.1,
         "envelope": {"attack": 0.01, "release": 0.01}},
        {"type": "tone", "frequency": 1000, "duration": 0.1,
         "envelope": {"attack": 0.01, "decay": 0.01, "sustain": 0.5, "release": 0.01}},
        {"type": "tone", "start": 0.5, "frequency": 1000, "duration": 0.1}
    ]})");
    // The clip ends with its last segment: 0.5 + 0.1 s. The gap before that segment counts towards
    // the length.
    EXPECT_DOUBLE_EQ(clip->length(), 0.6);
    EXPECT_EQ(Peak(*clip, 0.0, 0.1), 0.0f);
    // After 1 ms of a 10 ms attack the gain has reached about 0.1, which sets the limit of 0.11.
    EXPECT_LT(Peak(*clip, 0.1, 0.101), 0.11f);  // attack starts from silence
    EXPECT_NEAR(Peak(*clip, 0.12, 0.18), 1.0f, 1e-3f);
    // The second segment attacks until 0.21, decays until 0.22 and releases from 0.29, so this
    // window lies wholly in the sustain part.
    EXPECT_NEAR(Peak(*clip, 0.23, 0.28), 0.5f, 1e-3f);  // sustain level
    // With 1 ms of the 10 ms release left, the gain is down to a tenth of the sustain level, about
    // 0.05.
    EXPECT_LT(Peak(*clip, 0.299, 0.3), 0.06f);          // released to silence
    EXPECT_EQ(Peak(*clip, 0.3, 0.5), 0.0f);
    EXPECT_NEAR(Peak(*clip, 0.5, 0.6), 1.0f, 1e-3f);
}

TEST(ClipSynthTest, NoiseIsDeterministicPerSeed) {
    const std::string def = OneSegment(R"({"type": "noise", "duration": 0.5, "seed": 7})");
    auto a = Synth(def);
    auto b = Synth(def);
    auto other = Synth(OneSegment(R"({"type": "noise", "duration": 0.5, "seed": 8})"));
    // Whole sample vectors are compared, so the same seed must repeat bit for bit.
    EXPECT_EQ(a->samples(), b->samples());
    EXPECT_NE(a->samples(), other->samples());
    double sumSquares = 0.0;
    for (float s : a->samples())
        sumSquares += s * s;
    // Uniform values between -1 and 1 have a mean square of 1/3, so the root mean square should be
    // near 0.577. Noise of another distribution or range would miss it.
    EXPECT_NEAR(std::sqrt(sumSquares / a->frameCount()), 1.0 / std::sqrt(3.0), 0.02);  // uniform

    auto filtered =
        Synth(OneSegment(R"({"type": "noise", "duration": 0.5, "seed": 7, "lowpass": 300})"));
    // Unfiltered noise flips sign at about half of its samples, some 11000 times in 0.5 s. A 300
    // Hz low-pass removes the fast flips, so a third of that is a generous upper limit.
    EXPECT_LT(ZeroCrossings(*filtered, 0.0, 0.5), ZeroCrossings(*a, 0.0, 0.5) / 3);
}

TEST(ClipSynthTest, BadDefinitionsNameSourceAndField) {
    // Each message is a fragment that must occur in the error, with the path of the offending
    // field where there is one. List positions count from 0 but note tokens from 1, so "C4 H4"
    // fails at token 2. In the noise case "x" passes as token 1 and the pitch "C4" is what gets
    // refused.
    const struct {
        std::string json;
        const char* message;
    } cases[] = {
        {R"({})", "segments: missing field"},
        {R"({"segments": []})", "segments: expected a non-empty list"},
        {R"({"segments": [], "volume": 1})", "volume: unknown field"},
        {OneSegment(R"({"frequency": 440, "duration": 1})"), "segments[0].type: missing field"},
        {OneSegment(R"({"type": "chirp"})"), "segments[0].type: unknown segment type 'chirp'"},
        {OneSegment(R"({"type": "tone", "waveform": "sqare", "frequency": 440, "duration": 1})"),
         "segments[0].waveform: unknown waveform 'sqare'"},
        {OneSegment(R"({"type": "tone", "waveform": "noise", "frequency": 440, "duration": 1})"),
         "segments[0].waveform: unknown waveform 'noise'"},
        {OneSegment(R"({"type": "tone", "frequency": 440, "duration": -1})"),
         "segments[0].duration: must be greater than 0"},
        {OneSegment(R"({"type": "tone", "duration": 1})"), "segments[0].frequency: missing field"},
        {OneSegment(R"({"type": "tone", "frequency": "A4", "duration": 1})"),
         "segments[0].frequency: expected a number"},
        {OneSegment(R"({"type": "tone", "frequency": 30000, "duration": 1})"),
         "segments[0].frequency: must be at most 22050 Hz"},
        {OneSegment(R"({"type": "tone", "frequency": 440, "durration": 1})"),
         "segments[0].durration: unknown field"},
        {OneSegment(R"({"type": "noise", "duration": 1, "start": -0.5})"),
         "segments[0].start: must not be negative"},
        {OneSegment(R"({"type": "noise", "duration": 1, "envelope": {"sustain": 2}})"),
         "segments[0].envelope.sustain: must be at most 1"},
        {OneSegment(R"({"type": "sweep", "from": 100, "to": 200, "duration": 1, "curve": "log"})"),
         "segments[0].curve: unknown curve 'log'"},
        {OneSegment(R"({"type": "notes", "tempo": 120, "notes": "C4 H4"})"),
         "segments[0].notes: token 2 'H4'"},
        {OneSegment(R"({"type": "notes", "tempo": 120, "notes": "C4:0"})"),
         "segments[0].notes: token 1 'C4:0'"},
        {OneSegment(R"({"type": "notes", "tempo": 120, "waveform": "noise", "notes": "x C4"})"),
         "segments[0].notes: token 2 'C4'"},
        {OneSegment(R"({"type": "notes", "notes": "C4"})"), "segments[0].tempo: missing field"},
        {R"({"segments": [{"type": "noise", "duration": 1},
                          {"type": "tone", "frequency": 440}]})",
         "segments[1].duration: missing field"},
        {OneSegment(R"({"type": "noise", "duration": 121})"), "more than the 120 s limit"},
        {OneSegment(R"({"type": "notes", "tempo": 1, "notes": "C4:1000000"})"),
         "more than the 120 s limit"},
        {R"({"segments": [{"type": "noise", "duration": 100},
                          {"type": "noise", "duration": 30}]})",
         "segments[1]: the clip would last 130.000 s"},
    };
    for (const auto& c : cases) {
        // A try block is used because the message itself is examined. Another exception type is
        // not caught here and fails the test through gtest.
        try {
            Synth(c.json);
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const ContentError& e) {
            const std::string message = e.what();
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test for the source name.
            EXPECT_EQ(message.rfind(std::string(kSource) + ": ", 0), 0u) << message;
            EXPECT_NE(message.find(c.message), std::string::npos)
                << "expected '" << c.message << "' in: " << message;
        }
    }
}

TEST(ClipSynthTest, ContentClipsSynthesise) {
    int count = 0;
    // The iterator does not descend into subdirectories, and it throws if the directory is
    // missing, which fails the test.
    for (const auto& entry : std::filesystem::directory_iterator(SB_CONTENT_DIR "/audio")) {
        const std::string path = entry.path().string();
        if (!path.ends_with(".clip.json")) continue;
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        // The real path serves as the source, so a definition that throws names the file at fault.
        auto clip = ClipSynth::FromJson(ParseContentJson(text.str(), path), path);
        EXPECT_GT(clip->length(), 0.0) << path;
        // Guards against a clip that parses and has a length but is practically silent.
        EXPECT_GT(Peak(*clip, 0.0, clip->length()), 0.05f) << path;
        ++count;
    }
    // Without this the test would pass on a directory holding no clips, since the loop would check
    // nothing.
    EXPECT_GE(count, 1);
}

}  // namespace
}  // namespace sb
