/*
 * Reads and writes preferences through key descriptions instead of spelled-out texts. Each call
 * reduces a PrefKey to its name, or a PrefKeyFamily and a number to a built text, and hands that
 * to the one Prefs object the view refers to, which must outlive it. Checked reads run the plain
 * integer read first and then apply the key's range rule to the result, so the store is not
 * touched. Dates travel through the text calls.
 */
#include "shared/PrefAccess.h"

#include "platform/core/Mathf.h"
#include "platform/prefs/Prefs.h"
#include "shared/PrefKeys.h"

namespace sb {

int32_t PrefAccess::GetInt(const PrefKey& key) const {
    return prefs_.GetInt(key.name);
}

int32_t PrefAccess::GetInt(const PrefKeyFamily& family, int n) const {
    return prefs_.GetInt(family.Key(n));
}

int32_t PrefAccess::GetChecked(const PrefKey& key) const {
    return key.Checked(GetInt(key));
}

// The rule comes from the family's shared `value`; `n` itself is not checked. The families in
// PrefKeys.h all have rule None, so for them the stored value comes back unchanged.
int32_t PrefAccess::GetChecked(const PrefKeyFamily& family, int n) const {
    return family.value.Checked(GetInt(family, n));
}

// The range rule is not applied on writing: a value outside the range is stored as given.
void PrefAccess::SetInt(const PrefKey& key, int32_t value) {
    prefs_.SetInt(key.name, value);
}

void PrefAccess::SetInt(const PrefKeyFamily& family, int n, int32_t value) {
    prefs_.SetInt(family.Key(n), value);
}

int32_t PrefAccess::Add(const PrefKey& key, int32_t delta) {
    // Passing `key.name` selects the string_view overload; passing `key` would call this same
    // function again without end.
    return Add(key.name, delta);
}

int32_t PrefAccess::Add(const PrefKeyFamily& family, int n, int32_t delta) {
    return Add(family.Key(n), delta);
}

int32_t PrefAccess::Add(std::string_view builtKey, int32_t delta) {
    int32_t sum = Mathf::SaturatingAdd(prefs_.GetInt(builtKey), delta);
    prefs_.SetInt(builtKey, sum);
    return sum;
}

float PrefAccess::GetFloat(const PrefKey& key) const {
    return prefs_.GetFloat(key.name);
}

void PrefAccess::SetFloat(const PrefKey& key, float value) {
    prefs_.SetFloat(key.name, value);
}

std::string PrefAccess::GetText(const PrefKey& key) const {
    return prefs_.GetString(key.name);
}

void PrefAccess::SetText(const PrefKey& key, std::string_view value) {
    prefs_.SetString(key.name, value);
}

std::optional<DateTime> PrefAccess::GetDate(const PrefKey& key) const {
    return DateTime::ParseStored(GetText(key));
}

void PrefAccess::SetDate(const PrefKey& key, DateTime when) {
    SetText(key, when.ToStoredString());
}

int PrefAccess::SelectedVehicleIndex() const {
    // This key's rule is Fallback, so a stored 16 reads as 6, not as the nearer end 15.
    return GetChecked(keys::SelectedVehicleIndex);
}

int PrefAccess::UpgradeLevel(const PrefKey& level) const {
    return GetChecked(level);
}

bool PrefAccess::VehicleOwned(int vehicleIndex) const {
    // Testing Contains first means no key is built for a number outside the family. Ownership
    // needs exactly 1; a stored 2 reads as not owned.
    return keys::VehicleOwned.Contains(vehicleIndex) &&
           GetInt(keys::VehicleOwned, vehicleIndex) == 1;
}

int32_t PrefAccess::CoinBalance() const {
    return GetChecked(keys::CoinBalance);
}

}  // namespace sb
