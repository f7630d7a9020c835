#pragma once
// Builds audio clips from their content definitions (content/audio/NAME.clip.json); the game ships
// no recorded sound. Output is mono at 44100 Hz, deterministic for a given definition.
//
// A definition is an object with one field, "segments": a list of segments mixed into one clip.
// Each segment starts at "start" seconds (>= 0); without "start" it begins where the previous
// segment ends, so a list without start times plays in sequence and explicit starts layer. The
// clip lasts until its last segment ends and may be at most 120 s long. The mix is hard-clipped
// to [-1, 1].
//
// Fields common to every segment:
//   "type"      "tone" | "sweep" | "noise" | "notes" (required)
//   "start"     seconds, >= 0
//   "volume"    linear gain >= 0, default 1
//   "envelope"  {"attack", "decay", "sustain", "release"}: seconds of rise from 0 to full level,
//               seconds of fall to the "sustain" level (0..1, default 1), seconds of fade to 0 at
//               the end; all default 0 ({"attack", "release"} alone is a plain fade in/out). For
//               "notes" the envelope applies to each note and defaults to a 5 ms attack and a
//               20 ms release so notes do not click.
//   "lowpass"   optional one-pole low-pass cutoff in Hz, in (0, 22050]
// By type:
//   tone   "waveform" sine|square|triangle|saw (default sine), "frequency" Hz, "duration" s
//   sweep  "waveform", "from" Hz, "to" Hz, "curve" linear|exponential (default linear),
//          "duration" s
//   noise  white noise: "duration" s, "seed" (unsigned integer, default 1)
//   notes  "tempo" beats per minute, "notes" a space-separated list of tokens NOTE[:BEATS] where
//          NOTE is a pitch such as C4, F#3, Bb2 (A4 = 440 Hz) or "-" for a rest, BEATS a length in
//          beats (default "beats", itself default 1); "waveform" as for tone or "noise", in which
//          case NOTE is "x" (a noise hit) or "-", with "seed" as for noise. A drum layer is a
//          "notes" segment with waveform noise and a short decaying envelope.
// Frequencies are in (0, 22050] Hz; durations, tempo and beats are > 0.
#include <memory>
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/core/Json.h"

namespace sb {

class ClipSynth {
public:
    static constexpr int kSampleRate = AudioClip::kDefaultSampleRate;
    static constexpr double kMaxLengthSeconds = 120.0;

    // Synthesises the clip described by `definition`. The clip is named after `sourceName` without
    // its folder and ".clip.json" ("content/audio/Horn.clip.json" gives "Horn"). Throws
    // ContentError naming `sourceName` and the offending field for a bad definition.
    static std::shared_ptr<AudioClip> FromJson(const Json& definition, std::string_view sourceName);
};

}  // namespace sb
