#pragma once
// A menu component that shows the stored records on eight 3D texts when its scene starts. The
// values are those of that moment; the board does not refresh them.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/render/TextMesh.h"

namespace sb {

class RecordsBoard : public Behaviour {
public:
    // Scene data; a missing text is skipped.
    Handle<TextMesh> bestScoreText;      // BestScore, digits grouped by TextSeparator
    Handle<TextMesh> bestDistanceText;   // BestDistance + UnitSuffix
    Handle<TextMesh> bestCoinsText;      // BestCoins
    Handle<TextMesh> multiplierText;     // LastScoreMultiplier
    Handle<TextMesh> coinBalanceText;    // CoinBalance
    Handle<TextMesh> totalDistanceText;  // TotalDistance + UnitSuffix
    Handle<TextMesh> totalCoinsText;     // TotalCoins
    Handle<TextMesh> runsPlayedText;     // RunsPlayed

    // Start message.
    void ShowRecords();
};

}  // namespace sb
