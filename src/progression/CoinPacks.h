#pragma once
// The coin packs sold through the purchase store: product id and the coins one pack credits. The
// one list for the store event relay's product request, the credit of a completed purchase and
// the shop's requested ids; the services settings' catalogue lists the same ids.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sb {

class CoinPacks {
public:
    struct Pack {
        std::string_view id;
        int32_t coins;
    };
    // In the order the store is asked for them.
    static const std::array<Pack, 4>& All();
    static std::vector<std::string> Ids();
    // nullopt for an id that is not a coin pack.
    static std::optional<int32_t> CoinsOf(std::string_view productId);
};

}  // namespace sb
