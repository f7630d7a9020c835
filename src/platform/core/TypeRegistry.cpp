/*
 * Holds the table of component types and gives each one a merged view of what it and its bases
 * declare. Add only stores a type; the merge waits until a lookup through Find or All calls
 * Finalize, so types can be registered in any order, a derived one before its base. FinalizeType
 * then works from the base down, copying the base's merged lists and adding the type's own
 * entries.
 */
#include "platform/core/TypeRegistry.h"

#include <stdexcept>

namespace sb {

namespace {
// `types` owns the entries. Each sits in its own allocation, so the raw pointers in both maps and
// in base_ stay valid while the vector grows.
struct Tables {
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::unordered_map<std::string, TypeInfo*> byName;
    std::unordered_map<std::type_index, TypeInfo*> byIndex;
};
Tables& tables() {
    // Built on first use, so a registration that runs during static initialisation finds the
    // tables ready.
    static Tables t;
    return t;
}
}  // namespace

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base_) {
        if (t == &other) return true;
    }
    return false;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    // Inherited fields come first in allFields_, so where names are equal the base's field is
    // found.
    for (const FieldInfo* f : allFields_) {
        if (f->name == name) return f;
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
    auto it = methods_.find(name);
    return it == methods_.end() ? nullptr : it->second;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index index) {
    auto& tb = tables();
    if (tb.byName.count(name)) throw std::logic_error("component type registered twice: " + name);
    auto info = std::make_unique<TypeInfo>();
    info->name_ = name;
    info->index_ = index;
    TypeInfo* p = info.get();
    tb.types.push_back(std::move(info));
    tb.byName[name] = p;
    // emplace keeps an existing entry: a C++ type added under a second name is still found by
    // index as the first.
    tb.byIndex.emplace(index, p);
    return *p;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    Finalize();
    auto& tb = tables();
    auto it = tb.byName.find(std::string(name));
    return it == tb.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index index) {
    Finalize();
    auto& tb = tables();
    auto it = tb.byIndex.find(index);
    return it == tb.byIndex.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    Finalize();
    std::vector<const TypeInfo*> out;
    for (const auto& t : tables().types)
        out.push_back(t.get());
    return out;
}

void TypeRegistry::MissingType(const char* name) {
    throw std::logic_error(std::string("component type not registered: ") + name);
}

void TypeRegistry::Finalize() {
    auto& tb = tables();
    static size_t finalizedCount = 0;
    // Entries are only ever added, so an equal count means no new type. Changes to a type's own
    // lists after this point are not merged until another type is added.
    if (finalizedCount == tb.types.size()) return;
    for (auto& t : tb.types)
        t->finalized_ = false;
    for (auto& t : tb.types)
        FinalizeType(*t);
    finalizedCount = tb.types.size();
}

void TypeRegistry::FinalizeType(TypeInfo& t) {
    if (t.finalized_) return;
    // Several derived types can reach the same base; the flag makes it merge once per pass.
    t.finalized_ = true;
    auto& tb = tables();
    // `void` stands for "none": an explicit base wins over the default one, and with neither the
    // type is a root.
    std::type_index baseIndex =
        t.baseIndex_ != std::type_index(typeid(void)) ? t.baseIndex_ : t.defaultBase_;
    if (baseIndex != std::type_index(typeid(void))) {
        auto it = tb.byIndex.find(baseIndex);
        if (it == tb.byIndex.end()) {
            throw std::logic_error("base type of " + t.name_ + " is not registered");
        }
        t.base_ = it->second;
        // The base must be complete first, because its merged lists are copied below.
        FinalizeType(*it->second);
    }
    const TypeInfo* b = t.base_;
    // A later registration runs the merge again, and without clearing, a type with no base would
    // list its entries twice.
    t.allFields_.clear();
    t.methods_.clear();
    t.starts_.clear();
    for (int m = 0; m < static_cast<int>(Message::Count); ++m)
        t.messages_[m].clear();
    for (int k = 0; k < 3; ++k) {
        t.triggers_[k].clear();
        t.collisions_[k].clear();
    }
    if (b) {
        t.allFields_ = b->allFields_;
        t.methods_ = b->methods_;
        t.starts_ = b->starts_;
        for (int m = 0; m < static_cast<int>(Message::Count); ++m)
            t.messages_[m] = b->messages_[m];
        for (int k = 0; k < 3; ++k) {
            t.triggers_[k] = b->triggers_[k];
            t.collisions_[k] = b->collisions_[k];
        }
        // 0 means no order of its own: under a base of order 100 the type gets 100, even if 0 was
        // set on purpose.
        if (t.executionOrder_ == 0) t.executionOrder_ = b->executionOrder_;
    }
    // The merged list points into ownFields_, so those elements must stay where they are after the
    // merge.
    for (const auto& f : t.ownFields_)
        t.allFields_.push_back(&f);
    for (const auto& [name, m] : t.ownMethods_)
        t.methods_[name] = &m;
    for (const auto& f : t.ownStarts_)
        t.starts_.push_back(f);
    for (int m = 0; m < static_cast<int>(Message::Count); ++m) {
        // Handlers add up instead of replacing: those of the base stay in the list, ahead of the
        // type's own.
        for (const auto& f : t.ownMessages_[m])
            t.messages_[m].push_back(f);
    }
    for (int k = 0; k < 3; ++k) {
        for (const auto& f : t.ownTriggers_[k])
            t.triggers_[k].push_back(f);
        for (const auto& f : t.ownCollisions_[k])
            t.collisions_[k].push_back(f);
    }
}

}  // namespace sb
