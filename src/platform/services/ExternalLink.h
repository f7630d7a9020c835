#pragma once
// Opens the game's one external address in the desktop's browser.
//
// Settings (services block): "externalLinkUrl", the only address that opens, and it must be
// https; "openLinks" (default true). Any other address is refused with a log line. The browser
// is started without a shell (posix_spawnp of xdg-open with the address as its own argument).
// Without a display (neither DISPLAY nor WAYLAND_DISPLAY set), with "openLinks" false, or after
// SetLaunchEnabled(false) (headless runs), an accepted request is only written to the trace.
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace sb {

class Log;
class ServiceDispatcher;
class ServiceSettings;

class ExternalLink {
public:
    ExternalLink(const ServiceSettings& settings, Log& log, ServiceDispatcher& dispatcher);
    ~ExternalLink();
    ExternalLink(const ExternalLink&) = delete;
    ExternalLink& operator=(const ExternalLink&) = delete;

    // The configured address; empty when none is configured or it is not a usable https address.
    const std::string& url() const { return url_; }

    // True when `url` is the configured address (then opened, or recorded when launching is off).
    bool Open(std::string_view url);

    void SetLaunchEnabled(bool on) { launchEnabled_ = on; }
    bool launchEnabled() const { return launchEnabled_; }

    // Frame step 8: collects browser launchers that have exited.
    void Update();

private:
    bool Launch(const std::string& url);

    Log& log_;
    ServiceDispatcher& dispatcher_;
    std::string url_;
    bool launchEnabled_ = true;
    std::vector<pid_t> children_;
};

}  // namespace sb
