/*
 * Fills the board's texts from the stored preferences in one pass when the component starts. Each
 * value is read through PrefAccess, turned into a string and handed to a small helper that copes
 * with an unassigned text.
 */
#include "progression/RecordsBoard.h"

#include <string>

#include "platform/core/TextFormat.h"
#include "platform/core/TypeRegistry.h"
#include "shared/Identifiers.h"
#include "shared/PrefAccess.h"
#include "shared/PrefKeys.h"

namespace sb {
namespace {

// The string is taken by value and moved on, so the temporaries built in ShowRecords need no extra
// copy.
void Show(const Handle<TextMesh>& text, std::string value) {
    if (text) text->setText(std::move(value));
}

}  // namespace

void RecordsBoard::ShowRecords() {
    // The local accessor hides the member function of the same name, hence the explicit this->
    // here.
    PrefAccess prefs(this->prefs());
    auto plain = [&](const PrefKey& key) { return TextFormat::ToString(prefs.GetInt(key)); };
    const std::string unit(ids::UnitSuffix);
    // Only the best score gets digit grouping; the other numbers go through plain ToString.
    Show(bestScoreText, TextFormat::GroupDigits(prefs.GetInt(keys::BestScore), ids::TextSeparator));
    Show(bestDistanceText, plain(keys::BestDistance) + unit);
    Show(bestCoinsText, plain(keys::BestCoins));
    Show(multiplierText, plain(keys::LastScoreMultiplier));
    // The balance comes from PrefAccess's own accessor, not from a key read with GetInt like the
    // other values.
    Show(coinBalanceText, TextFormat::ToString(prefs.CoinBalance()));
    Show(totalDistanceText, plain(keys::TotalDistance) + unit);
    Show(totalCoinsText, plain(keys::TotalCoins));
    Show(runsPlayedText, plain(keys::RunsPlayed));
}

SB_REGISTER_COMPONENT(RecordsBoard) {
    using R = RecordsBoard;
    t.Field("bestScoreText", &R::bestScoreText);
    t.Field("bestDistanceText", &R::bestDistanceText);
    t.Field("bestCoinsText", &R::bestCoinsText);
    t.Field("multiplierText", &R::multiplierText);
    t.Field("coinBalanceText", &R::coinBalanceText);
    t.Field("totalDistanceText", &R::totalDistanceText);
    t.Field("totalCoinsText", &R::totalCoinsText);
    t.Field("runsPlayedText", &R::runsPlayedText);
    t.Start(&R::ShowRecords);
}

}  // namespace sb
