#pragma once
// How Rigidbody::AddForce turns its vector into a change of velocity (m = mass, dt = the fixed
// step of the frame loop, in seconds).
namespace sb {

enum class ForceMode {
    Force,          // a force in newtons applied over one fixed step: dv = F / m * dt
    Acceleration,   // an acceleration applied over one fixed step, mass ignored: dv = a * dt
    Impulse,        // an instant impulse: dv = J / m
    VelocityChange  // an instant change of velocity, mass ignored: dv = v
};

}  // namespace sb
