/*
 * Turns vehicle and day numbers into resource names, replacing out-of-range numbers before
 * indexing.
 */
#include "shared/Identifiers.h"

#include "shared/PrefKeys.h"

namespace sb::ids {

Id VehiclePrefab(int vehicleIndex) {
    return VehiclePrefabs[static_cast<size_t>(keys::SelectedVehicleIndex.Checked(vehicleIndex))];
}

Id DayTextureA(int day) {
    // Day 14 reads element 13; days 0 and 15 read element 0.
    return DayTexturesA[static_cast<size_t>(day >= 1 && day <= 14 ? day - 1 : 0)];
}

Id DayTextureB(int day) {
    return DayTexturesB[static_cast<size_t>(day >= 1 && day <= 14 ? day - 1 : 0)];
}

}  // namespace sb::ids
