/*
 * Translates between a vehicle's index, its ownership key, its price and its model. A row's
 * position in one static table is the vehicle's index, and both the price and the model are read
 * through that position. Lookups by index give an empty result outside the table, and lookups by
 * key do the same for a text that matches no vehicle.
 */
#include "shared/VehicleTable.h"

#include "platform/content/Content.h"
#include "shared/Identifiers.h"
#include "shared/PrefKeys.h"

namespace sb {

const std::array<VehicleTable::Row, VehicleTable::kCount>& VehicleTable::Rows() {
    // Row order is part of the saved data: moving a row changes which vehicle a stored
    // SelectedVehicleIndex or ownership key means. kCount must stay equal to keys::kVehicleCount,
    // and with fewer rows than kCount the rest would be filled with an empty model name and price
    // 0.
    static const std::array<Row, kCount> kRows{{
        {ids::VehiclePrefab00, 10000},
        {ids::VehiclePrefab01, 25000},
        {ids::VehiclePrefab02, 25000},
        {ids::VehiclePrefab03, 25000},
        {ids::VehiclePrefab04, 10000},
        {ids::VehiclePrefab05, 25000},
        {ids::VehiclePrefab06, 10},
        {ids::VehiclePrefab07, 10000},
        {ids::VehiclePrefab08, 25000},
        {ids::VehiclePrefab09, 25000},
        {ids::VehiclePrefab10, 25000},
        {ids::VehiclePrefab11, 15000},
        {ids::VehiclePrefab12, 15000},
        {ids::VehiclePrefab13, 15000},
        {ids::VehiclePrefab14, 25000},
        {ids::VehiclePrefab15, 25000},
    }};
    return kRows;
}

std::optional<VehicleTable::Row> VehicleTable::Find(int index) {
    if (index < 0 || index >= kCount) return std::nullopt;
    return Rows()[static_cast<size_t>(index)];
}

std::string VehicleTable::OwnershipKey(int index) {
    if (index < 0 || index >= kCount) return {};
    return keys::VehicleOwnedKey(index);
}

std::optional<int> VehicleTable::IndexOfOwnershipKey(std::string_view key) {
    for (int i = 0; i < kCount; ++i) {
        // The whole text must match, padding included: "VehicleOwned7" finds nothing,
        // "VehicleOwned07" gives 7.
        if (key == keys::VehicleOwnedKey(i)) return i;
    }
    return std::nullopt;
}

std::optional<int> VehicleTable::PriceOfOwnershipKey(std::string_view key) {
    const std::optional<int> index = IndexOfOwnershipKey(key);
    if (!index) return std::nullopt;
    // No range check is needed here, since a found index comes from the loop over 0..kCount - 1.
    return Rows()[static_cast<size_t>(*index)].price;
}

GameObject* VehicleTable::Model(Content& content, int index) {
    const std::optional<Row> row = Find(index);
    return row ? content.Prefab(row->model) : nullptr;
}

}  // namespace sb
