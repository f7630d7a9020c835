#pragma once
// Typed reads of the "services" block of the content settings. Keys are dotted paths
// ("interstitial.appId"); an absent key reads as the given default, a value of the wrong type
// throws ContentError naming the settings file and the key.
#include <string>
#include <string_view>

#include "platform/core/Json.h"

namespace sb {

class ServiceSettings {
public:
    // `source` names the block in errors, e.g. "content/settings/settings.json: services".
    ServiceSettings(const Json& services, std::string source);

    std::string String(std::string_view key, std::string_view fallback = {}) const;
    bool Bool(std::string_view key, bool fallback) const;
    double Number(std::string_view key, double fallback) const;
    // The value at `key`, or null when absent.
    const Json* Find(std::string_view key) const;
    // "<source>.<key>", for error messages.
    std::string Where(std::string_view key) const;

private:
    const Json& services_;
    std::string source_;
};

}  // namespace sb
