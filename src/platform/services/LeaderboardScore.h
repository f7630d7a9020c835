#pragma once
// One score report kept by the local leaderboard.
#include <cstdint>
#include <string>

namespace sb {

struct LeaderboardScore {
    std::string leaderboardId;
    int64_t score = 0;
};

}  // namespace sb
