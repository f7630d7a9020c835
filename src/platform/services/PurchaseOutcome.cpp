/*
 * Converts purchase outcomes to and from their settings texts; parsing compares against
 * PurchaseOutcomeName, so each spelling is written once.
 */
#include "platform/services/PurchaseOutcome.h"

namespace sb {

std::optional<PurchaseOutcome> ParsePurchaseOutcome(std::string_view text) {
    // A new outcome must join this list as well as the switch below, or its text will not parse.
    for (PurchaseOutcome o : {PurchaseOutcome::Succeeded, PurchaseOutcome::Failed,
                              PurchaseOutcome::Cancelled, PurchaseOutcome::NoAnswer}) {
        if (text == PurchaseOutcomeName(o)) return o;
    }
    return std::nullopt;
}

const char* PurchaseOutcomeName(PurchaseOutcome outcome) {
    switch (outcome) {
        case PurchaseOutcome::Succeeded:
            return "succeeded";
        case PurchaseOutcome::Failed:
            return "failed";
        case PurchaseOutcome::Cancelled:
            return "cancelled";
        case PurchaseOutcome::NoAnswer:
            return "noAnswer";
    }
    return "?";
}

}  // namespace sb
