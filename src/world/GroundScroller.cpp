/*
 * Scrolls a ground material without moving its object. Start finds the camera and switches the
 * renderer on, and each update then writes a texture offset tied to the camera's position and two
 * vectors tied to game time alone.
 */
#include "world/GroundScroller.h"

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "shared/Identifiers.h"

namespace sb {

void GroundScroller::InitGroundScroller() {
    cameraObject = scene().Find(ids::MainCameraObject);
    if (auto* renderer = GetComponent<Renderer>()) renderer->setEnabled(true);
}

void GroundScroller::GroundScrollUpdate() {
    const GameObject* camera = cameraObject.get();
    auto* renderer = GetComponent<Renderer>();
    // A skipped frame leaves the material as it was. The scroll uses the absolute clock and not a
    // sum, so it catches up on the next full update.
    if (!camera || !renderer) return;
    const Vector3 c = camera->transform().position();
    const float t = time().time();
    const std::shared_ptr<Material> material = renderer->material();
    material->SetTextureOffset(ids::TexturePropertyC,
                               {c.z * kOffsetPerUnit, -c.x * kOffsetPerUnit});
    material->SetVector(ids::VectorPropertyA, {t * 0.08f, t * 0.03f, 0.0f, 0.0f});
    // Opposite in sign to VectorPropertyA, so the two drift apart: at 10 s they hold (0.8, 0.3)
    // and (-1, -0.1).
    material->SetVector(ids::VectorPropertyB, {-t * 0.1f, -t * 0.01f, 0.0f, 0.0f});
}

SB_REGISTER_COMPONENT(GroundScroller) {
    t.ExecutionOrder(GroundScroller::kExecutionOrder);
    t.Field("cameraObject", &GroundScroller::cameraObject);
    t.Update(&GroundScroller::GroundScrollUpdate);
    t.Start(&GroundScroller::InitGroundScroller);
}

}  // namespace sb
