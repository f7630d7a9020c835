/*
 * Keeps two parallel slot lists, the shared materials a renderer was given and the private copies
 * made from them on demand, and resolves which of the two a slot is drawn with. Whatever resizes
 * one list resizes the other in the same step, so an index valid in one is valid in both.
 */
#include "platform/render/Renderer.h"

#include "platform/content/AssetTraits.h"
#include "platform/core/TypeRegistry.h"

namespace sb {

// The own list gets as many null entries as there are slots, because drawMaterial() checks an
// index against the shared list only. version_ is not copied, so the new renderer counts from 0.
Renderer::Renderer(const Renderer& o)
    : Behaviour(o),
      sharedMaterials_(o.sharedMaterials_),
      ownMaterials_(o.sharedMaterials_.size()),
      sortingOrder_(o.sortingOrder_) {}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return sharedMaterials_.empty() ? nullptr : sharedMaterials_.front();
}

void Renderer::setSharedMaterial(std::shared_ptr<Material> material) {
    if (sharedMaterials_.empty()) {
        sharedMaterials_.resize(1);
        ownMaterials_.resize(1);
    }
    sharedMaterials_[0] = std::move(material);
    // A copy made from the previous material would otherwise keep hiding the new one in
    // drawMaterial().
    ownMaterials_[0].reset();
    MarkChanged();
}

void Renderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    sharedMaterials_ = std::move(materials);
    ownMaterials_.assign(sharedMaterials_.size(), nullptr);
    MarkChanged();
}

std::shared_ptr<Material>& Renderer::OwnCopy(size_t slot) {
    std::shared_ptr<Material>& own = ownMaterials_[slot];
    if (!own) {
        const std::shared_ptr<Material>& shared = sharedMaterials_[slot];
        // A null shared slot stays null even after its own copy is made, so sharedMaterial() can
        // return null while material() does not.
        own = shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>();
        MarkChanged();
    }
    return own;
}

std::shared_ptr<Material> Renderer::material() {
    if (sharedMaterials_.empty()) {
        sharedMaterials_.resize(1);
        ownMaterials_.resize(1);
    }
    return OwnCopy(0);
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    for (size_t i = 0; i < sharedMaterials_.size(); ++i)
        OwnCopy(i);
    return ownMaterials_;
}

const Material* Renderer::drawMaterial(size_t slot) const {
    if (slot >= sharedMaterials_.size()) return nullptr;
    if (ownMaterials_[slot]) return ownMaterials_[slot].get();
    return sharedMaterials_[slot].get();
}

Json Renderer::materialState() const {
    const Material* m = drawMaterial(0);
    return m ? m->Describe() : Json(nullptr);
}

void Renderer::setSortingOrder(int order) {
    // Setting the same order again leaves version() alone, so cached buffers stay valid.
    if (order == sortingOrder_) return;
    sortingOrder_ = order;
    MarkChanged();
}

SB_REGISTER_COMPONENT(Renderer) {
    t.Property("sharedMaterial", &Renderer::sharedMaterial, &Renderer::setSharedMaterial);
    t.Property("sharedMaterials", &Renderer::sharedMaterials, &Renderer::setSharedMaterials);
    t.Property("sortingOrder", &Renderer::sortingOrder, &Renderer::setSortingOrder);
    t.ReadOnly("material", &Renderer::materialState);
}

}  // namespace sb
