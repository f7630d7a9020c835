/*
 * Derives the frame limit from the options and renders them as JSON for the trace. ToJson calls
 * frameLimit, so a run given in seconds appears there as a frame count.
 */
#include "platform/headless/RunnerOptions.h"

#include <cmath>

#include "platform/headless/HeadlessBackend.h"
#include "platform/services/PurchaseOutcome.h"

namespace sb {

// `frames` wins when both are set. Otherwise seconds are rounded to the nearest frame: at 60
// frames a second, 0.51 s is 30.6 frames and gives 31.
std::optional<int64_t> RunnerOptions::frameLimit() const {
    if (frames) return *frames;
    if (seconds)
        return static_cast<int64_t>(std::llround(*seconds * HeadlessBackend::kFramesPerSecond));
    return std::nullopt;
}

const char* NetworkKindName(NetworkKind kind) {
    switch (kind) {
        case NetworkKind::None:
            return "none";
        case NetworkKind::Carrier:
            return "carrier";
        case NetworkKind::Lan:
            return "lan";
    }
    // Reached only by a value outside the enumerators; it reads as the default kind.
    return "lan";
}

Json RunnerOptions::ToJson() const {
    Json j = Json::object();
    j["headless"] = headless;
    j["scene"] = scene;
    if (auto limit = frameLimit()) {
        j["frames"] = *limit;
    } else {
        j["frames"] = nullptr;
    }
    j["seed"] = seed;
    j["content"] = contentDir.string();
    j["dataDir"] = dataDir.string();
    j["input"] = inputFile.string();
    j["dump"] = dumpFile.string();
    j["trace"] = traceFile.string();
    Json set = Json::object();
    for (const PrefSetting& p : prefs) {
        // A key given twice appears once, with its last value.
        set[p.key] = std::visit([](const auto& v) { return Json(v); }, p.value);
    }
    j["set"] = std::move(set);
    j["deviceGeneration"] = deviceGeneration;
    if (now) {
        j["now"] = now->ToStoredString();
    } else {
        j["now"] = nullptr;
    }
    j["network"] = NetworkKindName(network);
    if (storeOutcome) {
        j["storeOutcome"] = PurchaseOutcomeName(*storeOutcome);
    } else {
        j["storeOutcome"] = nullptr;
    }
    j["bot"] = bot;
    j["botFrom"] = botFrom;
    j["stats"] = statsFile.string();
    return j;
}

}  // namespace sb
