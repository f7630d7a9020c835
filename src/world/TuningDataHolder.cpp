/*
 * Sets its label when constructed and finds the player object by its identifier on the start
 * message; the label, the object handle and the two values are registered as fields.
 */
#include "world/TuningDataHolder.h"

#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "shared/Identifiers.h"

namespace sb {

TuningDataHolder::TuningDataHolder() : tuningLabel(ids::TuningDataLabel) {}

void TuningDataHolder::InitTuningData() {
    playerObject = scene().Find(ids::PlayerObject);
}

SB_REGISTER_COMPONENT(TuningDataHolder) {
    t.Field("tuningLabel", &TuningDataHolder::tuningLabel);
    t.Field("playerObject", &TuningDataHolder::playerObject);
    t.Field("tuningValueA", &TuningDataHolder::tuningValueA);
    t.Field("tuningValueB", &TuningDataHolder::tuningValueB);
    t.Start(&TuningDataHolder::InitTuningData);
}

}  // namespace sb
