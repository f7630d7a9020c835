#pragma once
// Typed access to the preferences store through the key table (PrefKeys.h). A short-lived view:
// build one where needed, `PrefAccess prefs(this->prefs());`.
//
// Reads:
//   Get*            the stored value as it is (absent: 0, 0.0, "").
//   GetChecked      the key's range rule applied (clamped or the fallback); the key keeps its
//                   stored value, so a later fix of the value or of the rule loses nothing.
// Writes act on memory; the file follows at the next explicit save (Prefs::Save).
// Add sums saturate at the 32-bit range instead of wrapping.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/DateTime.h"
#include "shared/PrefKey.h"
#include "shared/PrefKeyFamily.h"

namespace sb {

class Prefs;

class PrefAccess {
public:
    explicit PrefAccess(Prefs& prefs) : prefs_(prefs) {}

    int32_t GetInt(const PrefKey& key) const;
    int32_t GetInt(const PrefKeyFamily& family, int n) const;
    int32_t GetChecked(const PrefKey& key) const;
    int32_t GetChecked(const PrefKeyFamily& family, int n) const;
    void SetInt(const PrefKey& key, int32_t value);
    void SetInt(const PrefKeyFamily& family, int n, int32_t value);
    // Stored value + delta, saturating; written back and returned.
    int32_t Add(const PrefKey& key, int32_t delta);
    int32_t Add(const PrefKeyFamily& family, int n, int32_t delta);
    // For keys built from a stat base (keys::DailyStatKey / WeeklyStatKey).
    int32_t Add(std::string_view builtKey, int32_t delta);

    float GetFloat(const PrefKey& key) const;
    void SetFloat(const PrefKey& key, float value);
    std::string GetText(const PrefKey& key) const;
    void SetText(const PrefKey& key, std::string_view value);

    // A stored date-time; nullopt ("no date") when absent or not in the stored text form.
    std::optional<DateTime> GetDate(const PrefKey& key) const;
    // Writes the stored text form; the fraction of a second is dropped.
    void SetDate(const PrefKey& key, DateTime when);

    // Values that become indexes, counts or prices.
    int SelectedVehicleIndex() const;              // 0..15; 6 for a stored value outside
    int UpgradeLevel(const PrefKey& level) const;  // 0..5, clamped
    bool VehicleOwned(int vehicleIndex) const;     // false outside 0..15
    int32_t CoinBalance() const;                   // never below 0

private:
    Prefs& prefs_;
};

}  // namespace sb
