/*
 * Builds a mono clip from a JSON list of sound segments. FromJson has ParseSegment check each
 * entry and turn it into a Segment holding one or more notes, then allocates the whole buffer and
 * lets Render add every segment to it. Parsing finishes before any sample is made, so a bad
 * definition fails with a ContentError that names the field and leaves no partial clip. Noise
 * comes from a seeded generator, so the same definition gives the same noise.
 */
#include "platform/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/core/ContentError.h"

namespace sb {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Half the sample rate is the highest frequency the samples can carry; Frequency rejects anything
// above it, which would fold back as a lower tone.
constexpr double kNyquist = ClipSynth::kSampleRate / 2.0;

// Noise has no shape over a cycle, so Render draws it from NoiseSource and does not call Shape.
enum class Waveform { Sine, Square, Triangle, Saw, Noise };

// Attack, decay and release are in seconds, sustain is a gain. With attack 0.1, decay 0.2 and
// sustain 0.5, the gain is 0.5 at 0.05 s, 0.75 at 0.2 s and 0.5 from 0.3 s on.
struct Envelope {
    double attack = 0.0;
    double decay = 0.0;
    double sustain = 1.0;
    double release = 0.0;

    // Gain at `t` seconds into a sound that lasts `duration` seconds.
    double Gain(double t, double duration) const {
        // An attack or decay of 0 makes its test below false, so neither is used as a divisor.
        double g = sustain;
        if (t < attack) {
            g = t / attack;
        } else if (t < attack + decay) {
            g = 1.0 - (1.0 - sustain) * (t - attack) / decay;
        }
        // Release multiplies the gain so far, so it may overlap attack or decay. In a 1 s sound
        // with release 0.2, the factor at 0.9 s is 0.5.
        if (release > 0.0 && t > duration - release) g *= std::max(0.0, duration - t) / release;
        return g;
    }
};

// One sounding stretch of a segment: a tone, a sweep, a noise burst or one note of a sequence.
struct Note {
    double start = 0.0;  // seconds from the segment start
    double duration = 0.0;
    double fromHz = 0.0;
    double toHz = 0.0;
    bool exponential = false;
};

// Note times are relative to the segment, so moving the segment's start moves all its notes.
struct Segment {
    double start = 0.0;  // seconds from the clip start
    double duration = 0.0;
    Waveform waveform = Waveform::Sine;
    double volume = 1.0;
    Envelope envelope;
    double lowpassHz = 0.0;  // 0: no filter
    uint32_t seed = 1;
    std::vector<Note> notes;
};

// Where in the definition a field sits, for error messages: "source: segments[2].duration: ...".
struct Where {
    // This is a view, so the caller's source name must outlive the Where; the path is owned.
    std::string_view source;
    std::string path;

    // An empty field blames the object at path itself. Since this never returns, callers can use a
    // lookup result right after a failed check without a return of their own.
    [[noreturn]] void Fail(std::string_view field, std::string_view message) const {
        std::string at = path.empty()    ? std::string(field)
                         : field.empty() ? path
                                         : fmt::format("{}.{}", path, field);
        if (at.empty()) throw ContentError(fmt::format("{}: {}", source, message));
        throw ContentError(fmt::format("{}: {}: {}", source, at, message));
    }
};

// A misspelled optional field is reported here; otherwise its default would be used silently.
void CheckKeys(const Json& object, const Where& where,
               std::initializer_list<std::string_view> known) {
    for (const auto& item : object.items()) {
        if (std::find(known.begin(), known.end(), item.key()) == known.end()) {
            where.Fail(item.key(), "unknown field");
        }
    }
}

double Number(const Json& object, const char* key, const Where& where) {
    auto it = object.find(key);
    if (it == object.end()) where.Fail(key, "missing field");
    if (!it->is_number() || !std::isfinite(it->get<double>())) where.Fail(key, "expected a number");
    return it->get<double>();
}

// The fallback stands in for an absent key only. A key that is present with a null or a string
// still fails.
double Number(const Json& object, const char* key, const Where& where, double fallback) {
    return object.contains(key) ? Number(object, key, where) : fallback;
}

double Positive(const Json& object, const char* key, const Where& where) {
    double v = Number(object, key, where);
    if (!(v > 0.0)) where.Fail(key, fmt::format("must be greater than 0, got {}", v));
    return v;
}

double Positive(const Json& object, const char* key, const Where& where, double fallback) {
    return object.contains(key) ? Positive(object, key, where) : fallback;
}

double NonNegative(const Json& object, const char* key, const Where& where, double fallback) {
    double v = Number(object, key, where, fallback);
    if (v < 0.0) where.Fail(key, fmt::format("must not be negative, got {}", v));
    return v;
}

double Frequency(const Json& object, const char* key, const Where& where) {
    double v = Positive(object, key, where);
    if (v > kNyquist) where.Fail(key, fmt::format("must be at most {} Hz, got {}", kNyquist, v));
    return v;
}

std::string String(const Json& object, const char* key, const Where& where) {
    auto it = object.find(key);
    if (it == object.end()) where.Fail(key, "missing field");
    if (!it->is_string()) where.Fail(key, "expected a string");
    return it->get<std::string>();
}

// Only note sequences pass allowNoise; a segment of type noise sets its waveform directly, and
// tones and sweeps need a pitched shape.
Waveform ParseWaveform(const Json& object, const Where& where, bool allowNoise) {
    if (!object.contains("waveform")) return Waveform::Sine;
    std::string name = String(object, "waveform", where);
    if (name == "sine") return Waveform::Sine;
    if (name == "square") return Waveform::Square;
    if (name == "triangle") return Waveform::Triangle;
    if (name == "saw") return Waveform::Saw;
    if (allowNoise && name == "noise") return Waveform::Noise;
    where.Fail("waveform", fmt::format("unknown waveform '{}' (expected sine, square, triangle, "
                                       "saw{})",
                                       name, allowNoise ? " or noise" : ""));
}

uint32_t ParseSeed(const Json& object, const Where& where) {
    auto it = object.find("seed");
    if (it == object.end()) return 1;
    // The range is checked in 64 bits, so the cast below loses nothing. Seed 0 is accepted.
    if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > UINT32_MAX) {
        where.Fail("seed", "expected an unsigned 32-bit integer");
    }
    return static_cast<uint32_t>(it->get<int64_t>());
}

// The fallback applies only when there is no envelope at all. A given envelope starts from the
// plain defaults, so a note sequence that sets just decay also loses its default attack and
// release.
Envelope ParseEnvelope(const Json& object, const Where& where, Envelope fallback) {
    auto it = object.find("envelope");
    if (it == object.end()) return fallback;
    Where at{where.source, where.path.empty() ? "envelope" : where.path + ".envelope"};
    if (!it->is_object()) at.Fail("", "expected an object");
    CheckKeys(*it, at, {"attack", "decay", "sustain", "release"});
    Envelope e;
    e.attack = NonNegative(*it, "attack", at, 0.0);
    e.decay = NonNegative(*it, "decay", at, 0.0);
    e.sustain = NonNegative(*it, "sustain", at, 1.0);
    if (e.sustain > 1.0) at.Fail("sustain", fmt::format("must be at most 1, got {}", e.sustain));
    e.release = NonNegative(*it, "release", at, 0.0);
    return e;
}

// Semitones from C in the octave for the letters C D E F G A B.
constexpr int kLetterSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G

// "C4", "F#3", "Bb2" to Hz, or a negative value when the text is not a pitch.
double NoteHz(std::string_view text) {
    // The length check comes first because text[1] is read below. Letters must be upper case,
    // which leaves a lower-case b free to mean flat.
    if (text.size() < 2 || text[0] < 'A' || text[0] > 'G') return -1.0;
    int semitone = kLetterSemitone[text[0] - 'A'];
    size_t i = 1;
    if (text[i] == '#') {
        ++semitone;
        ++i;
    } else if (text[i] == 'b') {
        --semitone;
        ++i;
    }
    // Exactly one octave digit must remain. For "C#" the length test fails first, so the read past
    // the end does not happen.
    if (i + 1 != text.size() || text[i] < '0' || text[i] > '9') return -1.0;
    // A4 gives 12 * 5 + 9 = 69, which is 440 Hz; C4 gives 60, about 261.6 Hz. Accidentals may
    // cross the octave: Cb4 gives 59, the same as B3.
    int midi = 12 * (text[i] - '0' + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Turns the text into timed notes and sets the segment's duration. The segment's waveform must be
// set beforehand, as it decides whether tokens are pitches or hits.
void ParseNoteSequence(const Json& object, const Where& where, Segment& segment) {
    double tempo = Positive(object, "tempo", where);
    double defaultBeats = Positive(object, "beats", where, 1.0);
    std::string text = String(object, "notes", where);
    // Tempo is in beats per minute: at 120 a beat lasts 0.5 s, so "C4:2" lasts 1 s.
    double secondsPerBeat = 60.0 / tempo;
    double t = 0.0;
    int index = 0;
    size_t pos = 0;
    while (true) {
        pos = text.find_first_not_of(" \t\r\n", pos);
        if (pos == std::string::npos) break;
        size_t end = text.find_first_of(" \t\r\n", pos);
        // For the last token end is npos; substr then takes the rest of the text, and the next
        // search from npos ends the loop.
        std::string_view token = std::string_view(text).substr(pos, end - pos);
        pos = end;
        ++index;
        auto bad = [&](std::string_view why) {
            where.Fail("notes", fmt::format("token {} '{}': {}", index, token, why));
        };
        std::string_view pitch = token;
        double beats = defaultBeats;
        if (size_t colon = token.find(':'); colon != std::string_view::npos) {
            pitch = token.substr(0, colon);
            std::string count(token.substr(colon + 1));
            char* stop = nullptr;
            beats = std::strtod(count.c_str(), &stop);
            // The number must fill the whole text after the colon, so "C4:2x" and "C4:" both fail,
            // as does a count too large for a double.
            if (count.empty() || *stop != '\0' || !(beats > 0.0) || !std::isfinite(beats)) {
                bad("the length after ':' must be a number of beats greater than 0");
            }
        }
        double duration = beats * secondsPerBeat;
        // A rest adds no note but still moves the time on, so rests at the end lengthen the
        // segment.
        if (pitch != "-") {
            double hz = 0.0;
            if (segment.waveform == Waveform::Noise) {
                // Hits have no pitch, so their frequency stays 0 and Render does not use it.
                if (pitch != "x") bad("expected 'x' (a hit) or '-' (a rest) for waveform noise");
            } else {
                hz = NoteHz(pitch);
                if (hz <= 0.0) bad("expected a pitch such as C4, F#3 or Bb2, or '-' for a rest");
            }
            segment.notes.push_back(Note{t, duration, hz, hz, false});
        }
        t += duration;
        if (t > ClipSynth::kMaxLengthSeconds) break;  // the clip length check reports it
    }
    if (index == 0) where.Fail("notes", "expected at least one note or rest");
    segment.duration = t;
}

// Fields shared by all types are read first, then each type checks its own list of keys, so a seed
// on a tone is an error. Without a start, the segment begins at defaultStart, where the one before
// it ended.
Segment ParseSegment(const Json& object, const Where& where, double defaultStart) {
    if (!object.is_object()) where.Fail("", "expected an object");
    std::string type = String(object, "type", where);
    Segment s;
    s.start = NonNegative(object, "start", where, defaultStart);
    s.volume = NonNegative(object, "volume", where, 1.0);
    // The filter is turned off by leaving the key out; an explicit 0 is rejected by Frequency.
    s.lowpassHz = object.contains("lowpass") ? Frequency(object, "lowpass", where) : 0.0;
    if (type == "tone") {
        CheckKeys(object, where,
                  {"type", "start", "volume", "envelope", "lowpass", "waveform", "frequency",
                   "duration"});
        s.waveform = ParseWaveform(object, where, false);
        double hz = Frequency(object, "frequency", where);
        s.duration = Positive(object, "duration", where);
        s.notes.push_back(Note{0.0, s.duration, hz, hz, false});
        s.envelope = ParseEnvelope(object, where, Envelope{});
    } else if (type == "sweep") {
        CheckKeys(object, where,
                  {"type", "start", "volume", "envelope", "lowpass", "waveform", "from", "to",
                   "curve", "duration"});
        s.waveform = ParseWaveform(object, where, false);
        Note n;
        n.fromHz = Frequency(object, "from", where);
        n.toHz = Frequency(object, "to", where);
        std::string curve = object.contains("curve") ? String(object, "curve", where) : "linear";
        if (curve != "linear" && curve != "exponential") {
            where.Fail("curve",
                       fmt::format("unknown curve '{}' (expected linear or exponential)", curve));
        }
        n.exponential = curve == "exponential";
        s.duration = n.duration = Positive(object, "duration", where);
        s.notes.push_back(n);
        s.envelope = ParseEnvelope(object, where, Envelope{});
    } else if (type == "noise") {
        CheckKeys(object, where,
                  {"type", "start", "volume", "envelope", "lowpass", "duration", "seed"});
        s.waveform = Waveform::Noise;
        s.seed = ParseSeed(object, where);
        s.duration = Positive(object, "duration", where);
        s.notes.push_back(Note{0.0, s.duration, 0.0, 0.0, false});
        s.envelope = ParseEnvelope(object, where, Envelope{});
    } else if (type == "notes") {
        CheckKeys(object, where,
                  {"type", "start", "volume", "envelope", "lowpass", "waveform", "tempo", "notes",
                   "beats", "seed"});
        s.waveform = ParseWaveform(object, where, true);
        s.seed = ParseSeed(object, where);
        // Notes fade in over 5 ms and out over 20 ms by default, while the other types start from
        // a flat gain of 1.
        s.envelope = ParseEnvelope(object, where, Envelope{0.005, 0.0, 1.0, 0.02});
        ParseNoteSequence(object, where, s);
    } else {
        where.Fail(
            "type",
            fmt::format("unknown segment type '{}' (expected tone, sweep, noise or notes)", type));
    }
    return s;
}

// Waveform value at `phase` cycles (in [0, 1)); every shape starts at or near 0 so onsets are soft.
double Shape(Waveform w, double phase) {
    switch (w) {
        case Waveform::Sine:
            return std::sin(kTwoPi * phase);
        case Waveform::Square:
            return phase < 0.5 ? 1.0 : -1.0;
        case Waveform::Triangle:
            // Rises from 0 to 1 at phase 0.25, falls through 0 at 0.5 to -1 at 0.75, then returns
            // to 0.
            return phase < 0.25 ? 4.0 * phase
                                : (phase < 0.75 ? 2.0 - 4.0 * phase : 4.0 * phase - 4.0);
        case Waveform::Saw:
            // The ramp climbs towards 1, jumps to -1 at phase 0.5 and climbs back to 0, so the
            // jump falls mid-cycle and not where cycles meet.
            return phase < 0.5 ? 2.0 * phase : 2.0 * phase - 2.0;
        case Waveform::Noise:
            break;
    }
    return 0.0;
}

// xorshift32: a fixed generator so noise is the same on every platform and standard library.
struct NoiseSource {
    uint32_t state;
    // The multiplication wraps at 32 bits, and the odd multiplier keeps different seeds apart.
    explicit NoiseSource(uint32_t seed) : state(seed * 2654435761u ^ 0x9E3779B9u) {
        // Shifts and xors of 0 give 0, so a zero state would repeat the same value forever.
        if (state == 0) state = 1;
    }
    double Next() {
        // The shifts and their order define the sequence; changing them changes the sound of every
        // noise clip.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (state >> 8) * (2.0 / 16777216.0) - 1.0;  // 24 bits to [-1, 1)
    }
};

int64_t ToFrames(double seconds) {
    return std::llround(seconds * ClipSynth::kSampleRate);
}

// Adds to the buffer and does not overwrite it, so segments that overlap are mixed. The sum may
// pass 1, and AudioClip clips it.
void Render(const Segment& s, std::vector<float>& out) {
    const double dt = 1.0 / ClipSynth::kSampleRate;
    // Share of the gap to the input that the filter closes per sample. A 1000 Hz cutoff at 44100
    // samples per second gives about 0.13; 1 passes the input through unchanged.
    const double lowpassAlpha =
        s.lowpassHz > 0.0 ? 1.0 - std::exp(-kTwoPi * s.lowpassHz * dt) : 1.0;
    // One generator serves all notes of the segment, so repeated hits differ, while phase and
    // filter restart with each note.
    NoiseSource noise(s.seed);
    for (const Note& n : s.notes) {
        const int64_t first = ToFrames(s.start + n.start);
        // The count is the difference of two rounded positions, so adjoining notes meet. Two notes
        // of 1.5 frames fill frames 0 to 1 and frame 2; rounding each length by itself would give
        // 2 frames each and an overlap.
        const int64_t count = ToFrames(s.start + n.start + n.duration) - first;
        double phase = 0.0;
        double filtered = 0.0;
        for (int64_t i = 0; i < count; ++i) {
            const double t = i * dt;
            double v;
            if (s.waveform == Waveform::Noise) {
                v = noise.Next();
            } else {
                v = Shape(s.waveform, phase);
                const double u = t / n.duration;
                // Halfway from 200 to 800 Hz the exponential curve is at 400 and the linear one at
                // 500. Frequency has already ruled out a zero start, so the ratio is defined.
                const double hz = n.exponential ? n.fromHz * std::pow(n.toHz / n.fromHz, u)
                                                : n.fromHz + (n.toHz - n.fromHz) * u;
                // Adding up the phase sample by sample keeps the wave continuous while the
                // frequency changes; computing it as hz * t would bend a sweep away from its
                // target pitch.
                phase += hz * dt;
                // Shape expects a phase in [0, 1).
                phase -= std::floor(phase);
            }
            filtered += lowpassAlpha * (v - filtered);
            const size_t at = static_cast<size_t>(first + i);
            // Note ends and the buffer length are rounded separately, so this bound prevents a
            // write past the end.
            if (at >= out.size()) break;
            // The envelope runs on the note's own time and duration, so each note of a sequence
            // gets its own attack and release.
            out[at] += static_cast<float>(filtered * s.volume * s.envelope.Gain(t, n.duration));
        }
    }
}

std::string ClipName(std::string_view source) {
    size_t slash = source.find_last_of("/\\");
    if (slash != std::string_view::npos) source.remove_prefix(slash + 1);
    constexpr std::string_view kSuffix = ".clip.json";
    // "sounds/jump.clip.json" becomes "jump". A file named just ".clip.json" keeps its name, since
    // removing the suffix would leave nothing.
    if (source.size() > kSuffix.size() && source.ends_with(kSuffix)) {
        source.remove_suffix(kSuffix.size());
    }
    return std::string(source);
}

}  // namespace

std::shared_ptr<AudioClip> ClipSynth::FromJson(const Json& definition,
                                               std::string_view sourceName) {
    Where top{sourceName, ""};
    if (!definition.is_object()) top.Fail("", "expected an object with \"segments\"");
    CheckKeys(definition, top, {"segments"});
    auto list = definition.find("segments");
    if (list == definition.end()) top.Fail("segments", "missing field");
    if (!list->is_array() || list->empty()) top.Fail("segments", "expected a non-empty list");

    std::vector<Segment> segments;
    double end = 0.0;
    // Tracks where the last listed segment ends, while end tracks the furthest point. After
    // segments at 0 to 2 s and 0.5 to 1 s, the next one starts at 1 s by default, but the clip
    // still lasts 2 s.
    double previousEnd = 0.0;
    for (size_t i = 0; i < list->size(); ++i) {
        Where where{sourceName, fmt::format("segments[{}]", i)};
        segments.push_back(ParseSegment((*list)[i], where, previousEnd));
        previousEnd = segments.back().start + segments.back().duration;
        end = std::max(end, previousEnd);
        // Checked before any sample is made, so a bad definition cannot exhaust memory.
        if (end > kMaxLengthSeconds) {
            where.Fail("", fmt::format("the clip would last {:.3f} s, more than the {} s limit",
                                       end, kMaxLengthSeconds));
        }
    }

    // The full length is known by now, so the buffer is sized once; the zeros are the silence that
    // Render adds to.
    std::vector<float> samples(static_cast<size_t>(ToFrames(end)), 0.0f);
    for (const Segment& s : segments)
        Render(s, samples);
    return std::make_shared<AudioClip>(ClipName(sourceName), kSampleRate, 1, std::move(samples));
}

}  // namespace sb
