/*
 * Picks a row of position, Euler angles and optional scale for a vehicle index and writes it to a
 * Transform's local pose. The two pose setters read the index from the preferences, look up a row
 * through RowA or RowB, and hand it to Apply. RowB answers for the last rows itself and leaves the
 * other indexes to SharedRow, so both agree on rows 0 to 11, the default and the index without a
 * pose. The tables are constant, so the lookups keep no state between calls.
 */
#include "shared/DecorationPoseTables.h"

#include <array>

#include "platform/core/Transform.h"
#include "shared/PrefAccess.h"
#include "shared/PrefKeys.h"

namespace sb {

namespace {

// Sizes both arrays and bounds InTable. A row left out at the end of kRowsA would still compile
// and fall back to kDefaultA, but one left out of kRowsB would not become kDefaultB.
constexpr int kVehicles = 16;

using Row = DecorationPoseTables::Row;

// Has a scale, as do the rows of kRowsA, so table A overwrites the scale whatever the index.
const Row kDefaultA{
    {0.2177856f, -0.07975847f, 0}, {321, 270, 0}, Vector3(1.49241f, 1.659438f, 1.571014f)};

// Index 0 keeps the default row.
const std::array<std::optional<Row>, kVehicles> kRowsA{{
    std::nullopt,
    Row{{0.1287404f, -0.02074069f, 0}, {321, 270, 0}, Vector3(1.232623f, 1.370577f, 1.297545f)},
    Row{{0.08173364f, -0.06210264f, 0}, {321, 270, 0}, Vector3(1.402865f, 1.559871f, 1.476753f)},
    Row{{0.1023849f, -0.04165198f, 0}, {330, 270, 0}, Vector3(1.207889f, 1.343074f, 1.271508f)},
    Row{{0.02502129f, -0.22005f, 0}, {320, 270, 0}, Vector3(1.292441f, 1.437089f, 1.360513f)},
    Row{{0.1912397f, 0.1100352f, 0}, {353, 270, 0}, Vector3(1.797074f, 1.710241f, 1.891725f)},
    Row{{0.1098367f, 0.01445568f, 0.00719214f},
        {335, 269, 0},
        Vector3(1.268548f, 1.410522f, 1.335362f)},
    Row{{0.1098367f, 0.01445568f, 0.00719214f},
        {335, 269, 0},
        Vector3(1.268548f, 1.410522f, 1.335362f)},
    Row{{0.1587053f, -0.2248422f, -0.00496854f},
        {335, 269, 0.1674602f},
        Vector3(1.49241f, 1.659438f, 1.571014f)},
    Row{{0.2419619f, -0.1029756f, 0.006094844f},
        {335, 269, 0.1674611f},
        Vector3(1.833082f, 2.038239f, 2.081118f)},
    Row{{0.2023645f, 0.02246983f, 0.01712024f},
        {335, 269, 0.167462f},
        Vector3(1.492275f, 1.47103f, 1.584043f)},
    Row{{0.2023645f, 0.02246983f, 0.01712024f},
        {335, 269, 0.167462f},
        Vector3(1.492275f, 1.47103f, 1.584043f)},
    Row{{0.2590357f, 0.02406045f, 0.01773064f},
        {335, 269, 0.1674639f},
        Vector3(1.984726f, 1.95647f, 2.106778f)},
    Row{{0.1840188f, 0.01815f, 0.01494816f},
        {342, 269, 0.3347339f},
        Vector3(1.536605f, 1.514727f, 1.631098f)},
    Row{{0.1941542f, 0.01791793f, 0.01473133f},
        {342, 269, 0.334734f},
        Vector3(2.264799f, 1.939418f, 2.088417f)},
    Row{{0.1941542f, 0.01791815f, 0.01473128f},
        {342, 269, 0.334734f},
        Vector3(1.756132f, 1.769559f, 1.905508f)},
}};

// Must stay defined before kRowsB, which copies it while being initialised.
const Row kDefaultB{{-0.4f, -0.1f, 0}, {11, 271, 180}, std::nullopt};

// Row 12 is never read (no pose); row 9 equals the default, without a scale.
const std::array<Row, kVehicles> kRowsB{{
    {{-0.17f, -0.08f, 0}, {11, 271, 180}, Vector3(0.7955446f, 0.7955446f, 0.7955446f)},
    {{-0.13f, -0.04f, 0}, {30, 271, 181}, Vector3(0.52f, 0.52f, 0.52f)},
    {{-0.25f, -0.06f, 0}, {353, 271, 179}, Vector3(0.37f, 0.5f, 0.42f)},
    {{-0.26f, -0.02f, 0}, {4, 270, 179}, Vector3(0.51f, 0.57f, 0.48f)},
    {{-0.38f, -0.16f, 0}, {332, 270, 179}, Vector3(0.6f, 0.67f, 0.56f)},
    {{-0.38f, -0.01f, 0}, {4.6f, 271, 179}, Vector3(1, 0.96f, 0.96f)},
    {{-0.21f, 0, 0}, {0.8f, 270, 179}, Vector3(0.59f, 0.66f, 0.68f)},
    {{-0.25f, 0, 0}, {354, 271, 177}, Vector3(0.63f, 0.63f, 0.63f)},
    {{-0.24f, -0.17f, 0}, {2, 270, 179}, Vector3(0.82f, 0.86f, 0.86f)},
    kDefaultB,
    {{-0.14f, -0.03f, 0}, {5, 271, 180}, Vector3(0.68f, 0.73f, 0.73f)},
    {{-0.17f, -0.03f, 0}, {11, 271, 180}, Vector3(0.78f, 0.82f, 0.75f)},
    kDefaultB,
    {{-0.17f, -0.08f, 0}, {11, 271, 180}, Vector3(0.7955446f, 0.7955446f, 0.7955446f)},
    {{-0.309f, -0.125f, 0}, {11, 271, 180}, Vector3(0.87f, 0.79f, 0.79f)},
    {{-0.17f, -0.03f, 0}, {11, 271, 180}, Vector3(0.6316577f, 0.6640502f, 0.6073629f)},
}};

// Guards the casts to size_t: a negative index would turn into a huge one and read outside the
// array.
bool InTable(int vehicleIndex) {
    return vehicleIndex >= 0 && vehicleIndex < kVehicles;
}

int StoredVehicleIndex(Prefs& prefs) {
    // As stored, not range-checked: the tables give indexes outside 0..15 their default rows.
    return PrefAccess(prefs).GetInt(keys::SelectedVehicleIndex);
}

}  // namespace

DecorationPoseTables::Row DecorationPoseTables::RowA(int vehicleIndex) {
    if (!InTable(vehicleIndex)) return kDefaultA;
    const std::optional<Row>& row = kRowsA[static_cast<size_t>(vehicleIndex)];
    // An empty entry means the default: index 0 passes InTable, finds nullopt and gets kDefaultA.
    return row ? *row : kDefaultA;
}

std::optional<DecorationPoseTables::Row> DecorationPoseTables::RowB(int vehicleIndex) {
    // Strictly greater, so only 13 to 15 are read here. Index 12 goes on to SharedRow and yields
    // none; 16 or -1 goes there too and yields kDefaultB.
    if (vehicleIndex > kNoPoseVehicleB && InTable(vehicleIndex)) {
        return kRowsB[static_cast<size_t>(vehicleIndex)];
    }
    return SharedRow(vehicleIndex);
}

std::optional<DecorationPoseTables::Row> DecorationPoseTables::SharedRow(int vehicleIndex) {
    // Has to come before the range test: 12 is also >= kSharedRows and would otherwise get
    // kDefaultB.
    if (vehicleIndex == kNoPoseVehicleB) return std::nullopt;
    if (vehicleIndex < 0 || vehicleIndex >= kSharedRows) return kDefaultB;
    return kRowsB[static_cast<size_t>(vehicleIndex)];
}

void DecorationPoseTables::DecorationPoseTableA(Prefs& prefs, Transform& decoration) {
    Apply(decoration, RowA(StoredVehicleIndex(prefs)));
}

void DecorationPoseTables::DecorationPoseTableB(Prefs& prefs, Transform& decoration) {
    // For an empty row no setter runs, and the optional is never dereferenced.
    if (std::optional<Row> row = RowB(StoredVehicleIndex(prefs))) Apply(decoration, *row);
}

void DecorationPoseTables::Apply(Transform& decoration, const Row& row) {
    decoration.setLocalPosition(row.position);
    decoration.setLocalEulerAngles(row.euler);
    // Without a scale the Transform keeps its last one: applying table B's row 8 and then row 9 to
    // the same decoration leaves (0.82, 0.86, 0.86).
    if (row.scale) decoration.setLocalScale(*row.scale);
}

}  // namespace sb
