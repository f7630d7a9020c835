#pragma once
// An item of a scrolling list that a tap (TouchDragControl) toggles between highlighted (yellow)
// and plain (red) by the main colour of its own renderer's material.
#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"

namespace sb {

class TapHighlight : public Behaviour {
public:
    static constexpr Color kHighlighted{1.0f, 0.921569f, 0.015686f, 1.0f};
    static constexpr Color kPlain{1.0f, 0.0f, 0.0f, 1.0f};

    bool highlighted = false;

    void ToggleHighlight();
};

}  // namespace sb
