#pragma once
// The local poses of the two vehicle decorations under a vehicle model's DecorationAnchorObject,
// one table per decoration, by the stored SelectedVehicleIndex (read as stored: an index outside
// 0..15 gets the default row, and only 12 itself is table B's "no pose" index). Positions in the
// anchor's local units, Euler angles in degrees, scales local.
//
// Table A: a default row for every index, overridden whole by the rows of 1..15.
// Table B: nothing at all for vehicle 12 (the decoration keeps the pose it was parented with);
// else a default row of position and angles (the scale stays as instantiated), overridden by the
// rows of 0..11 and 13..15; row 9 repeats the default and sets no scale either.
//
// The run vehicle's VehicleDecoration and the menu's SeasonalDecorationPanel apply both. The
// anchor attachment of the vehicle models (progression/AnchorAttachment) poses itself by table B's
// rows 0..11 and default (SharedRow).
#include <optional>

#include "platform/core/Vector3.h"

namespace sb {

class Prefs;
class Transform;

class DecorationPoseTables {
public:
    static constexpr int kNoPoseVehicleB = 12;
    static constexpr int kSharedRows = 12;  // rows 0..11 of table B

    struct Row {
        Vector3 position;
        Vector3 euler;                 // degrees
        std::optional<Vector3> scale;  // none: the scale stays as it is
    };

    // The row that decides the pose of `vehicleIndex` (any stored value).
    static Row RowA(int vehicleIndex);
    // None for vehicle 12: no pose at all.
    static std::optional<Row> RowB(int vehicleIndex);
    // Table B without its rows 13..15: none for vehicle 12, the row of 0..11, else the default.
    static std::optional<Row> SharedRow(int vehicleIndex);

    // Set `decoration`'s local pose for the stored SelectedVehicleIndex of `prefs`.
    static void DecorationPoseTableA(Prefs& prefs, Transform& decoration);
    static void DecorationPoseTableB(Prefs& prefs, Transform& decoration);

    // The row's local position and angles, and its scale when it has one.
    static void Apply(Transform& decoration, const Row& row);
};

}  // namespace sb
