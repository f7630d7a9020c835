#pragma once
// One `--set KEY=VALUE` of the command line: a preference written before the first frame.
#include <string>

#include "platform/prefs/Prefs.h"

namespace sb {

struct PrefSetting {
    std::string key;
    Prefs::Value value;

    bool operator==(const PrefSetting&) const = default;
};

}  // namespace sb
