/*
 * Keeps a local list of score reports behind a simulated sign-in. Authenticate answers through the
 * dispatcher, and only that answer sets authenticated_, which ReportScore requires. An accepted
 * report is appended to scores_ and the whole list is written out before its answer is posted. The
 * constructor reloads that list when there is a data directory, and scores() hands out sorted
 * copies.
 */
#include "platform/services/Leaderboard.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/services/ServiceDispatcher.h"
#include "platform/services/ServiceSettings.h"

namespace sb {

namespace {

constexpr std::string_view kService = "leaderboard";
constexpr int kFormatVersion = 1;

}  // namespace

Leaderboard::Leaderboard(const ServiceSettings& settings, const std::filesystem::path& dataDir,
                         Log& log, ServiceDispatcher& dispatcher)
    : log_(log),
      dispatcher_(dispatcher),
      leaderboardId_(settings.String("leaderboardId")),
      signInSucceeds_(settings.Bool("signInSucceeds", true)),
      hasFile_(!dataDir.empty()),
      file_(dataDir.empty() ? std::filesystem::path() : dataDir / "leaderboard.json", log) {
    if (hasFile_) Load();
}

void Leaderboard::Load() {
    std::optional<Json> j = file_.Load();
    if (!j) return;
    const Json* list = j->contains("scores") ? &(*j)["scores"] : nullptr;
    if (!list || !list->is_array()) {
        log_.Error("{}: no score list; starting empty", file_.path().string());
        return;
    }
    // Damaged entries are skipped one by one, so the rest of the list survives. The contains()
    // tests must come before the lookups, since [] on a const Json needs the key to exist. A score
    // such as 12.5 is not an integer and is skipped too.
    for (const Json& e : *list) {
        if (!e.is_object() || !e.contains("leaderboard") || !e["leaderboard"].is_string() ||
            !e.contains("score") || !e["score"].is_number_integer()) {
            log_.Warning("{}: skipping a damaged score entry {}", file_.path().string(), e.dump());
            continue;
        }
        scores_.push_back({e["leaderboard"].get<std::string>(), e["score"].get<int64_t>()});
    }
}

bool Leaderboard::Save() {
    // Without a file, memory is the only store, so true here lets ReportScore answer that the
    // score was kept.
    if (!hasFile_) return true;
    Json list = Json::array();
    for (const auto& s : scores_)
        list.push_back({{"leaderboard", s.leaderboardId}, {"score", s.score}});
    return file_.Save({{"version", kFormatVersion}, {"scores", std::move(list)}});
}

void Leaderboard::Authenticate(Handle<Component> owner, ResultCallback callback) {
    dispatcher_.Call(kService, "Authenticate");
    const bool success = signInSucceeds_;
    // The sign-in completes whether or not its owner is still there to hear of it.
    dispatcher_.PostUnbound(
        [this, success, owner = Handle<Object>(owner), cb = std::move(callback)] {
            // Set only when the answer runs, so a score reported right after Authenticate, before
            // that answer, is refused on a first sign-in. A sign-in once made is not undone by a
            // later answer.
            authenticated_ = authenticated_ || success;
            const bool alive = static_cast<bool>(owner);
            dispatcher_.TraceCallback(kService, "Authenticate", {{"success", success}}, alive);
            if (alive && cb) cb(success);
        });
}

void Leaderboard::ReportScore(int64_t score, std::string_view leaderboardId,
                              Handle<Component> owner, ResultCallback callback) {
    dispatcher_.Call(kService, "ReportScore",
                     {{"score", score}, {"leaderboardId", std::string(leaderboardId)}});
    bool accepted = true;
    // An empty identifier is refused explicitly: if none is configured, leaderboardId_ is empty as
    // well and the comparison alone would let it through.
    if (!authenticated_) {
        log_.Warning("leaderboard: score {} not reported: the player is not signed in", score);
        accepted = false;
    } else if (leaderboardId.empty() || leaderboardId != leaderboardId_) {
        log_.Warning("leaderboard: score {} not reported: unknown leaderboard \"{}\"", score,
                     leaderboardId);
        accepted = false;
    }
    // The report is kept at once, so a quit before the answer still keeps it; the answer follows.
    bool kept = false;
    if (accepted) {
        scores_.push_back({std::string(leaderboardId), score});
        kept = Save();
    }
    // Refusals are answered here too. Unlike the sign-in, this post is bound to the owner, and
    // losing the owner drops only the answer, not the stored score.
    dispatcher_.Post(kService, "ReportScore", {{"success", kept}}, owner,
                     [kept, cb = std::move(callback)] {
                         if (cb) cb(kept);
                     });
}

void Leaderboard::ShowLeaderboardUI() {
    dispatcher_.Call(kService, "ShowLeaderboardUI");
    showingUI_ = true;
}

std::vector<LeaderboardScore> Leaderboard::scores(std::string_view leaderboardId) const {
    std::vector<LeaderboardScore> out;
    for (const auto& s : scores_) {
        if (leaderboardId.empty() || s.leaderboardId == leaderboardId) out.push_back(s);
    }
    // Sorts the copy, so scores_ stays in report order for Save. Reports of 50, 80 and 50 come out
    // as 80, then the earlier 50, then the later one.
    std::stable_sort(
        out.begin(), out.end(),
        [](const LeaderboardScore& a, const LeaderboardScore& b) { return a.score > b.score; });
    return out;
}

}  // namespace sb
