#pragma once
// How the purchase store stand-in answers a purchase. NoAnswer never replies, as a store that
// lost the request would.
#include <optional>
#include <string_view>

namespace sb {

enum class PurchaseOutcome { Succeeded, Failed, Cancelled, NoAnswer };

// "succeeded", "failed", "cancelled", "noAnswer"; nothing for any other text.
std::optional<PurchaseOutcome> ParsePurchaseOutcome(std::string_view text);
const char* PurchaseOutcomeName(PurchaseOutcome outcome);

}  // namespace sb
