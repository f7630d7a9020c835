#pragma once
// The leaderboard stand-in: a local sign-in and score reports kept in leaderboard.json in the
// data directory (in memory when the engine has none).
//
// Settings (services block): "leaderboardId" names the one leaderboard that accepts reports;
// "signInSucceeds" (default true) decides the sign-in answer.
//
// Results arrive as callbacks on a later frame (see ServiceDispatcher), bound to an owner
// component: when the owner is gone by then, the callback is dropped. A report is accepted only
// after a successful sign-in and only for the configured leaderboard, as the real service would.
//
// File format: {"version": 1, "scores": [{"leaderboard": "...", "score": 123}, ...]}.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/services/LeaderboardScore.h"
#include "platform/services/ServiceFile.h"

namespace sb {

class Component;
class Log;
class ServiceDispatcher;
class ServiceSettings;

class Leaderboard {
public:
    using ResultCallback = std::function<void(bool success)>;

    // `dataDir` empty: reports live in memory only.
    Leaderboard(const ServiceSettings& settings, const std::filesystem::path& dataDir, Log& log,
                ServiceDispatcher& dispatcher);

    // The configured leaderboard identifier (settings "leaderboardId").
    const std::string& leaderboardId() const { return leaderboardId_; }

    // Signs the local player in; `callback` gets the result on a later frame.
    void Authenticate(Handle<Component> owner, ResultCallback callback);
    bool isAuthenticated() const { return authenticated_; }

    // Records `score` on `leaderboardId`; `callback` gets true once the report is kept.
    void ReportScore(int64_t score, std::string_view leaderboardId, Handle<Component> owner,
                     ResultCallback callback);

    // Opens the leaderboard screen; the desktop draws it while `showingUI()`.
    void ShowLeaderboardUI();
    void CloseLeaderboardUI() { showingUI_ = false; }
    bool showingUI() const { return showingUI_; }

    // Reports of one leaderboard (all when empty), highest first; equal scores in report order.
    std::vector<LeaderboardScore> scores(std::string_view leaderboardId = {}) const;

private:
    void Load();
    bool Save();

    Log& log_;
    ServiceDispatcher& dispatcher_;
    std::string leaderboardId_;
    bool signInSucceeds_ = true;
    bool authenticated_ = false;
    bool showingUI_ = false;
    bool hasFile_ = false;
    ServiceFile file_;
    std::vector<LeaderboardScore> scores_;  // in report order
};

}  // namespace sb
