#pragma once
// The vehicle root under the player object (the child named PlayerChildName): carries the
// collider and the rigid body and meets the world. This declares the state that the player run,
// the director and the neighbouring components read; the set-up, the contacts, jumps, ducks,
// landings and looks come with the vehicle's own issue.
//
// Times are game time (Time::time) in seconds.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"

namespace sb {

class SoundBoard;

class VehicleBody : public Behaviour {
public:
    // The loaded vehicle model (set at the start of a run).
    Handle<Transform> model;
    // The transform named by the latest collision message; the respawn places the vehicle by it.
    Handle<Transform> lastContact;
    // Scene data: the object carrying the SoundBoard that becomes `soundBoard`.
    Handle<Transform> soundBoardHolder;
    // Scene data: the object carrying the SoundBoard that becomes `pickupSoundBoard`.
    Handle<Transform> pickupSoundHolder;
    // The vehicle's cues (jump, landing, knockdown, power-ups, turns, crash, respawn drop).
    Handle<SoundBoard> soundBoard;
    // Plays only the rising pickup chain, so its raised pitch touches no other cue.
    Handle<SoundBoard> pickupSoundBoard;
    // Scene data: the objects carrying the audio sources of the driving loop (pitch follows the
    // speed) and of the ducking loop.
    Handle<Transform> engineSoundA;
    Handle<Transform> engineSoundB;

    // The road piece the vehicle is inside: either turn allowed, left only, right only, any.
    bool onJunctionPiece = false;
    bool onLeftTurnPiece = false;
    bool onRightTurnPiece = false;
    bool onTurnPiece = false;
    // World position of the last turn or junction piece entered, and the world axis (1 x, 2 z)
    // on which the player run centres the player after a turn; 0 before any.
    Vector3 pieceCentre;
    int pieceAxis = 0;

    bool ducking = false;
    bool airborne = false;
    // 1 inside a low overhead volume, 2 for 0.5 s after leaving it, else 0.
    int overheadState = 0;
    bool insideZone = false;
    // Game time until which a dash cannot turn into a dash attack. Starts far in the past so a
    // run that begins soon after launch allows the first dash attack like any other run.
    float dashCooldownEnd = kLongAgo;
    // End of the shield look, in whole seconds of game time.
    int shieldEndTime = 0;
    // Local height of the vehicle root at the last landing.
    float groundHeight = -1.971f;

    static constexpr float kLongAgo = -1.0e6f;

    // Sets the engine pitch and the drive animation from the speed; comes with the vehicle's own
    // issue (no model or engine sound is driven yet).
    void UpdateEngineSound();
};

}  // namespace sb
