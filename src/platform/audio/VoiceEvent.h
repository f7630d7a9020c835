#pragma once
#include <string>

namespace sb {

enum class VoiceEventKind { Started, Stopped };

enum class VoiceStopReason {
    None,     // for Started events
    Ended,    // a non-looping voice reached the end of its clip (the start, when backwards)
    Stopped,  // AudioMixer::Stop
};

// A voice starting or stopping, as reported to the mixer's event hook (for the headless trace).
struct VoiceEvent {
    VoiceEventKind kind = VoiceEventKind::Started;
    int voice = 0;
    std::string clip;
    VoiceStopReason reason = VoiceStopReason::None;
};

const char* VoiceStopReasonName(VoiceStopReason reason);

}  // namespace sb
