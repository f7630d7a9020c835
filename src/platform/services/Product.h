#pragma once
// One product of the purchase store's catalogue, as the store answers a product request. Every
// text comes from the services settings ("products"); `price` is the display text of the price.
#include <string>

namespace sb {

struct Product {
    std::string id;
    std::string title;
    std::string description;
    std::string price;
    std::string currencySymbol;
};

}  // namespace sb
