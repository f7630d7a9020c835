/*
 * Maps each voice stop reason to a fixed lower-case word.
 */
#include "platform/audio/VoiceEvent.h"

namespace sb {

const char* VoiceStopReasonName(VoiceStopReason reason) {
    switch (reason) {
        case VoiceStopReason::None:
            return "none";
        case VoiceStopReason::Ended:
            return "ended";
        case VoiceStopReason::Stopped:
            return "stopped";
    }
    // Reached only for a value outside the enumerators.
    return "none";
}

}  // namespace sb
