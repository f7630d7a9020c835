/*
 * Keeps one fixed table of coin packs, from which both the id list and the coin lookup are
 * derived, so a pack changed here changes in both.
 */
#include "progression/CoinPacks.h"

#include "shared/Identifiers.h"

namespace sb {

const std::array<CoinPacks::Pack, 4>& CoinPacks::All() {
    static constexpr std::array<Pack, 4> kPacks{{{ids::CoinPack200k, 200000},
                                                 {ids::CoinPack75k, 75000},
                                                 {ids::CoinPack25k, 25000},
                                                 {ids::CoinPack2500, 2500}}};
    return kPacks;
}

std::vector<std::string> CoinPacks::Ids() {
    std::vector<std::string> out;
    for (const Pack& p : All())
        out.emplace_back(p.id);
    return out;
}

std::optional<int32_t> CoinPacks::CoinsOf(std::string_view productId) {
    // Ids must match exactly: CoinPack75k gives 75000, and an unknown id gives nullopt, not 0.
    for (const Pack& p : All())
        if (p.id == productId) return p.coins;
    return std::nullopt;
}

}  // namespace sb
