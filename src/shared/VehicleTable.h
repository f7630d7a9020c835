#pragma once
// The sixteen vehicles by SelectedVehicleIndex: each row's model (a prefab holding
// VehicleModelChild and an Animation with the drive, jump, duck, knockdown, dash-attack and crash
// clips), the preference key that records its ownership (0 or 1) and its shop price in coins.
// The run's vehicle set-up, the shop, the showroom and the results screens all load the model
// from this one table and then apply their own pose.
//
// Vehicle 6 is the starting vehicle: owned from the first start, its price of 10 is never met.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace sb {

class Content;
class GameObject;

class VehicleTable {
public:
    static constexpr int kCount = 16;

    struct Row {
        std::string_view model;  // prefab name
        int price;               // coins
    };

    // The row of index 0..15; nullopt outside.
    static std::optional<Row> Find(int index);
    // VehicleOwned00 .. VehicleOwned15 of index 0..15; "" outside.
    static std::string OwnershipKey(int index);
    // The vehicle index named by an ownership key ("VehicleOwned07" gives 7); nullopt for any
    // other text.
    static std::optional<int> IndexOfOwnershipKey(std::string_view key);
    // The price looked up by an ownership key; nullopt when the key is not a vehicle's.
    static std::optional<int> PriceOfOwnershipKey(std::string_view key);
    // The model's template for index 0..15 (copy it with Scene::Instantiate); null outside the
    // range or when the content lacks it (logged by the content).
    static GameObject* Model(Content& content, int index);

private:
    static const std::array<Row, kCount>& Rows();
};

}  // namespace sb
