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

// Lists of references resolve into the list by index, so a field given twice in one file (the
// second value replacing the list) never leaves a pending reference pointing at freed storage.
template <class T>
struct FieldCodec<std::vector<Handle<T>>> {
    static void Load(std::vector<Handle<T>>& v, const Json& j, LoadContext& ctx) {
        if (!j.is_array()) ctx.Fail("expected a list");
        v.assign(j.size(), Handle<T>());
        std::string where = ctx.where();
        std::vector<Handle<T>>* list = &v;
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.setWhere(where + "[" + std::to_string(i) + "]");
            if (j[i].is_null()) continue;
            if (!j[i].is_string()) ctx.Fail("expected an object path, \"prefab:NAME\" or null");
            std::string ref = j[i].get<std::string>();
            std::string at = ctx.where();
            LoadContext* c = &ctx;
            ctx.Defer([list, i, ref, at, c] {
                c->setWhere(at);
                T* target = FieldCodec<Handle<T>>::Pick(detail::ResolveReference(ref, *c));
                if (!target) c->Fail("\"" + ref + "\" does not carry the referenced component");
                if (i < list->size()) (*list)[i].reset(target);
            });
        }
        ctx.setWhere(where);
    }
    static Json Save(const std::vector<Handle<T>>& v) {
        Json a = Json::array();
        for (const auto& e : v)
            a.push_back(FieldCodec<Handle<T>>::Save(e));
        return a;
    }
    static void Remap(std::vector<Handle<T>>& v, const Remapper& remap) {
        for (auto& e : v)
            FieldCodec<Handle<T>>::Remap(e, remap);
    }
};

}  // namespace sb
