#include "run/VehicleBody.h"

#include "platform/core/TypeRegistry.h"
#include "world/SoundBoard.h"

namespace sb {

void VehicleBody::UpdateEngineSound() {
    // Engine pitch and drive-clip blend by speed: built with the vehicle's set-up and looks.
}

SB_REGISTER_COMPONENT(VehicleBody) {
    t.Field("model", &VehicleBody::model);
    t.Field("lastContact", &VehicleBody::lastContact);
    t.Field("soundBoardHolder", &VehicleBody::soundBoardHolder);
    t.Field("pickupSoundHolder", &VehicleBody::pickupSoundHolder);
    t.Field("soundBoard", &VehicleBody::soundBoard);
    t.Field("pickupSoundBoard", &VehicleBody::pickupSoundBoard);
    t.Field("engineSoundA", &VehicleBody::engineSoundA);
    t.Field("engineSoundB", &VehicleBody::engineSoundB);
    t.Field("onJunctionPiece", &VehicleBody::onJunctionPiece);
    t.Field("onLeftTurnPiece", &VehicleBody::onLeftTurnPiece);
    t.Field("onRightTurnPiece", &VehicleBody::onRightTurnPiece);
    t.Field("onTurnPiece", &VehicleBody::onTurnPiece);
    t.Field("pieceCentre", &VehicleBody::pieceCentre);
    t.Field("pieceAxis", &VehicleBody::pieceAxis);
    t.Field("ducking", &VehicleBody::ducking);
    t.Field("airborne", &VehicleBody::airborne);
    t.Field("overheadState", &VehicleBody::overheadState);
    t.Field("insideZone", &VehicleBody::insideZone);
    t.Field("dashCooldownEnd", &VehicleBody::dashCooldownEnd);
    t.Field("shieldEndTime", &VehicleBody::shieldEndTime);
    t.Field("groundHeight", &VehicleBody::groundHeight);
}

}  // namespace sb
