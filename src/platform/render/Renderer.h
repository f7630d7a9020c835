#pragma once
// Base of everything drawn in the 3D scene (mesh renderers, line renderers). Rendering state only:
// the desktop backend walks the renderers of active objects and draws them; the headless build
// never draws.
//
// Materials: `sharedMaterials` are the resources the renderer was given (usually shared with other
// renderers and with the content cache). `material()` / `materials()` give the renderer's OWN
// copies, each made from its shared material on first access and returned again afterwards;
// changing them touches neither the shared material nor any other renderer. The backend draws a
// slot with its own copy when one exists, else with the shared material (drawMaterial()).
// Setting a slot's shared material drops that slot's own copy. A copy of the component (made by
// Instantiate) shares the shared materials and starts without own copies.
//
// version() moves on with every change of this renderer's drawing state (materials assigned, own
// copies made, sorting order, subclass geometry), so the backend can keep cached buffers; the
// materials carry their own version().
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace sb {

class Renderer : public Behaviour {
public:
    // World-space axis-aligned box.
    using Bounds = Mesh::Bounds;

    Renderer() = default;
    Renderer(const Renderer& o);
    ~Renderer() override = default;

    // Slot 0, or null when the renderer has no material.
    std::shared_ptr<Material> sharedMaterial() const;
    // Sets slot 0 (adding it when there is none) and drops slot 0's own copy.
    void setSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const {
        return sharedMaterials_;
    }
    // Replaces every slot and drops every own copy.
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    // The renderer's own copy of slot 0 (made on first access; a renderer without any material
    // gets a fresh default material in slot 0).
    std::shared_ptr<Material> material();
    // Own copies of every slot, made where missing.
    const std::vector<std::shared_ptr<Material>>& materials();

    size_t materialCount() const { return sharedMaterials_.size(); }
    // What the backend draws slot `slot` with: the own copy if made, else the shared material;
    // null for an empty slot or an index out of range.
    const Material* drawMaterial(size_t slot) const;
    // The first slot's drawn material as the dump shows it (null without one).
    Json materialState() const;
    bool hasOwnMaterial(size_t slot) const {
        return slot < ownMaterials_.size() && ownMaterials_[slot] != nullptr;
    }

    // Order among renderers of the same render queue: lower draws first.
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order);

    uint64_t version() const { return version_; }

    // World-space box around what the renderer draws (zero size at the object's position when
    // there is nothing to draw).
    virtual Bounds bounds() const = 0;

protected:
    void MarkChanged() { ++version_; }

private:
    std::shared_ptr<Material>& OwnCopy(size_t slot);

    std::vector<std::shared_ptr<Material>> sharedMaterials_;
    // Parallel to sharedMaterials_; null until made. Never copied with the component.
    std::vector<std::shared_ptr<Material>> ownMaterials_;
    int sortingOrder_ = 0;
    uint64_t version_ = 0;
};

}  // namespace sb
