#pragma once
// A popup of the streak meter: a small screen picture that appears where a world point
// (startPoint, seen by sourceCamera) is on screen and flies toward another world point
// (targetPoint, seen by targetCamera), fading in and growing, and is removed after 1 s of game
// time. The object carries a ScreenTexture with a zero scale, so its pixel inset is the picture's
// rectangle in screen pixels (origin bottom left).
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"

namespace sb {

class WorldPointPopup : public Behaviour {
public:
    static constexpr float kLifetime = 1.0f;      // seconds of game time
    static constexpr float kDrawLayer = -170.0f;  // position z: below the HUD's faders

    Handle<Transform> startCamera;      // copied from sourceCamera at start
    Handle<Transform> sourceCamera;     // scene data: camera object of the start point
    Handle<Camera> targetCamera;        // scene data: camera of the target point
    Handle<Transform> startPoint;       // scene data
    std::shared_ptr<Texture> textureA;  // scene data: the two pictures, drawn at random
    std::shared_ptr<Texture> textureB;
    Handle<Transform> targetPoint;  // scene data
    Vector3 startScreenPoint;       // pixels
    Vector3 offset;                 // (0, random height in pixels, 0), added to the target
    float size = 18.0f;             // picture width and height, pixels
    float baseSize = 0.0f;          // 45 on screens wider than 500 pixels, else 25
    int phase = 0;                  // 1 while flying
    float startTime = 0.0f;         // seconds of game time: start of the fade-in
    Vector2 targetScreenPoint;      // pixels

    // Start message: the popup's routine.
    Routine StartPopup();
    // Per-frame message: fade-in, flight and growth while flying.
    void PopupUpdate();

private:
    Routine PopupRoutine();
};

}  // namespace sb
