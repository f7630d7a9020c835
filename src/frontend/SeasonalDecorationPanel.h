#pragma once
// The menu's switch for the two vehicle decorations (slot 0 decoration B, slot 1 decoration A, as
// on VehicleDecoration). Each decoration is offered only inside its own two date windows: its icon
// is activated, its TouchButton3D (a child of the icon, so reachable only once the icon is active)
// flips its saved toggle, the icon is tinted bright (on) or dim (off) through MaterialPropertyE of
// its own material, and the decoration that is on is put on the showroom vehicle under the
// scene's DecorationAnchorObject with the shared pose tables.
//
// At start the panel moves to the top-left corner of `panelCamera`'s view (viewport (0, 1),
// depth 0.5), sets the frame-rate target to 60 and, 0.1 s of game time later (the showroom has
// loaded its model by then), refreshes once. Clicks are consumed from the first frame; each one
// refreshes. The state is rebuilt at every refresh and at no other time, and the dates are read
// only then. The toggles and DecorationPanelSeen are written without a save: they reach the file
// with the next explicit save. Icons are activated, never deactivated.
//
// Dates: the present is the engine's wall clock (local time), taken anew for each comparison; a
// window is open strictly between its start and its end, and a bound that does not parse in the
// stored form "YYYY-MM-DD hh:mm:ss" closes its window.
#include <array>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace sb {

class Camera;
class GameObject;
class TouchButton3D;
class Transform;

class SeasonalDecorationPanel : public Behaviour {
public:
    static constexpr float kRefreshDelay = 0.1f;  // game seconds after start
    static constexpr int kFrameRate = 60;

    std::vector<Handle<TouchButton3D>> toggleButtons;  // scene data: slot 0 B, slot 1 A
    std::vector<Handle<GameObject>> toggleIcons;       // scene data: slot 0 B, slot 1 A
    Handle<Camera> panelCamera;                        // scene data
    std::vector<Handle<Transform>> decorationPrefabs;  // scene data: slot 0 B, slot 1 A
    Handle<Transform> decorationInstance;              // the decoration on the menu vehicle
    bool showDecorationB = false;
    bool showDecorationA = false;

    // The window bounds in stored form: B window 1 start, end, window 2 start, end, then the same
    // for A. The game's fixed dates; a test may replace them.
    std::array<std::string, 8> windowDates;

    SeasonalDecorationPanel();

    // Start message: runs DecorationPanelStartRoutine.
    void BeginDecorationPanel();
    Routine DecorationPanelStartRoutine();
    // Per-frame message.
    void DecorationPanelUpdate();

    // Whether the present lies inside one of decoration `index`'s windows; false for an index
    // other than 0 and 1.
    bool DateWindowCheck(int index) const;
    void RefreshDecorationPanel();
    void CheckDecorationButtons();

private:
    bool InsideWindow(const std::string& start, const std::string& end) const;
    void TintIcon(int slot, bool on);
    GameObject* Icon(int slot) const;
};

}  // namespace sb
