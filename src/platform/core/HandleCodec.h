#pragma once
// Inspector fields that reference objects and components: "/Root/Child" (an object of the same
// file), "prefab:NAME" (a prefab resource) or null. A component reference names the object that
// carries the component. References are resolved once every object of the file exists.
#include "platform/core/FieldCodec.h"
#include "platform/core/GameObject.h"

namespace sb {

template <class T>
struct FieldCodec<Handle<T>> {
    static T* Pick(GameObject* go) {
        if constexpr (std::is_same_v<T, GameObject>) {
            return go;
        } else if constexpr (std::is_same_v<T, Transform>) {
            return &go->transform();
        } else {
            return go->GetComponent<T>();
        }
    }
    static void Load(Handle<T>& v, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string()) ctx.Fail("expected an object path, \"prefab:NAME\" or null");
        std::string ref = j.get<std::string>();
        std::string where = ctx.where();
        Handle<T>* slot = &v;
        LoadContext* c = &ctx;
        ctx.Defer([slot, ref, where, c] {
            c->setWhere(where);
            GameObject* go = detail::ResolveReference(ref, *c);
            T* target = Pick(go);
            if (!target) c->Fail("\"" + ref + "\" does not carry the referenced component");
            slot->reset(target);
        });
    }
    static Json Save(const Handle<T>& v) {
        T* p = v.get();
        if (!p) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return detail::ReferencePath(p);
        } else {
            return detail::ReferencePath(&p->gameObject());
        }
    }
    static void Remap(Handle<T>& v, const Remapper& remap) {
        if (T* p = v.get()) {
            Object* mapped = remap(p);
            if (mapped != p) v.reset(static_cast<T*>(mapped));
        }
    }
};

}  // namespace sb
