/*
 * Opens the one web address set in the service settings and refuses any other. The constructor
 * validates that address and decides whether links may launch at all; Open compares the request
 * with it, starts xdg-open through Launch and reports the outcome to the dispatcher. Launched
 * processes are not waited for, so Update has to be called regularly to reap those that have
 * ended.
 */
#include "platform/services/ExternalLink.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/services/ServiceDispatcher.h"
#include "platform/services/ServiceSettings.h"

extern char** environ;

namespace sb {

namespace {

constexpr std::string_view kService = "externalLink";

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x && *x) || (w && *w);
}

// An https address with a host and nothing that a launcher could read as a second argument.
bool IsUsableHttps(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size() || url.substr(0, scheme.size()) != scheme) return false;
    const char host = url[scheme.size()];
    if (host == '/' || host == '?' || host == '#') return false;
    for (char c : url) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and be
        // refused as control characters.
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    }
    return true;
}

}  // namespace

ExternalLink::ExternalLink(const ServiceSettings& settings, Log& log, ServiceDispatcher& dispatcher)
    : log_(log), dispatcher_(dispatcher) {
    std::string configured = settings.String("externalLinkUrl");
    if (IsUsableHttps(configured)) {
        url_ = std::move(configured);
    } else if (!configured.empty()) {
        log_.Error("{}: \"{}\" is not an https address; the external link opens nothing",
                   settings.Where("externalLinkUrl"), configured);
    }
    launchEnabled_ = settings.Bool("openLinks", true) && HasDisplay();
}

ExternalLink::~ExternalLink() {
    // WNOHANG keeps destruction from blocking on a launcher that is still running.
    for (pid_t pid : children_)
        ::waitpid(pid, nullptr, WNOHANG);
}

bool ExternalLink::Open(std::string_view url) {
    // An empty url_ means nothing usable was configured, so even an empty request is refused.
    const bool accepted = !url_.empty() && url == url_;
    const char* result = !accepted ? "refused" : launchEnabled_ ? "opened" : "recorded";
    if (accepted && launchEnabled_ && !Launch(url_)) result = "failed";
    dispatcher_.Call(kService, "Open", {{"url", url}}, result);
    if (!accepted) {
        log_.Warning(
            "external link: refused to open \"{}\": only the configured https address "
            "opens",
            url);
    }
    // True means the address was accepted, also when launching is disabled or has failed; only the
    // reported result tells these apart.
    return accepted;
}

bool ExternalLink::Launch(const std::string& url) {
    std::string program = "xdg-open";
    // argv takes pointers to mutable chars, hence the local copies.
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int err = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) {
        log_.Warning("external link: cannot start {}: {}", program, std::strerror(err));
        return false;
    }
    children_.push_back(pid);
    return true;
}

void ExternalLink::Update() {
    // waitpid returns 0 while the child runs, its pid once reaped and -1 on error; the last two
    // drop the entry, so a reaped pid is not waited for again.
    std::erase_if(children_, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace sb
