/*
 * Turns each registration block into type-erased callbacks that work on a plain Component. The
 * macro's static initialiser calls Register, which adds a TypeInfo, stores how to create and copy
 * the type, and passes a TypeBuilder to the block. The builder fills the "own" containers;
 * Finalize later merges them with those of the base types into the containers that dispatch reads.
 * Registration therefore comes first, then Finalize, then queries and messages. The callbacks
 * downcast without a check, so a component may only be paired with the TypeInfo of its own type or
 * of one of its bases.
 */
#pragma once
// Component types register once, next to their class:
//
//   SB_REGISTER_COMPONENT(ChaseCamera) {
//       t.Field("followDistance", &ChaseCamera::followDistance);
//       t.Start(&ChaseCamera::CameraStart);          // may return a Routine
//       t.LateUpdate(&ChaseCamera::FollowUpdate);
//       t.Method("Tick", &ChaseCamera::Tick);         // callable by name (Invoke, SendMessage)
//   }
//
// Fields are the inspector values read from scene data and written to the state dump. Message
// bindings tie the engine's messages to the type's own method names; a type may bind a message
// more than once (they run in registration order). Base types registered with `t.Base<B>()`
// contribute their fields and bindings first.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/HandleCodec.h"

namespace sb {

// The callbacks below pass these by reference only, so forward declarations are enough.
class Collider;
struct Collision;

// The values index the message arrays in TypeInfo and Count gives their size, so a new message
// goes before Count.
enum class Message : int {
    Awake,
    Update,
    LateUpdate,
    FixedUpdate,
    OnEnable,
    OnDisable,
    OnDestroy,
    Count
};
// Indexes the trigger and collision arrays of TypeInfo, whose size is written there as a literal
// 3; a further kind needs those sizes raised as well.
enum class Contact : int { Enter, Stay, Exit, Count };

// The callbacks take the base Component and downcast inside, so code that walks the fields needs
// no knowledge of the concrete type.
struct FieldInfo {
    std::string name;
    std::function<Json(const Component&)> save;
    std::function<void(Component&, const Json&, LoadContext&)> load;
    // Test it before calling: for other fields it stays empty, and calling an empty std::function
    // throws std::bad_function_call.
    std::function<void(Component&, const Remapper&)> remap;  // only for references
};

struct MethodInfo {
    std::string name;
    std::function<void(Component&, const std::any&)> call;
};

// Describes one component type. The "own" members hold what the type itself registered, while the
// Has and Send functions read the merged ones, so they see no binding until the merge has run.
class TypeInfo {
public:
    const std::string& name() const { return name_; }
    const TypeInfo* base() const { return base_; }
    bool IsA(const TypeInfo& other) const;
    // Also true for a concrete class without a usable default constructor, because Register sets
    // create_ for default-constructible types only.
    bool abstract() const { return !create_; }
    int executionOrder() const { return executionOrder_; }

    // Every field, base types' first.
    const std::vector<const FieldInfo*>& fields() const { return allFields_; }
    const FieldInfo* FindField(std::string_view name) const;
    const MethodInfo* FindMethod(std::string_view name) const;

    bool Has(Message m) const { return !messages_[static_cast<int>(m)].empty(); }
    bool HasStart() const { return !starts_.empty(); }
    bool HasTrigger(Contact c) const { return !triggers_[static_cast<int>(c)].empty(); }
    bool HasCollision(Contact c) const { return !collisions_[static_cast<int>(c)].empty(); }

    // Runs the bindings in turn on c, which must be of this type or derived from it. An exception
    // from one binding leaves the later ones uncalled.
    void Send(Message m, Component& c) const {
        for (const auto& f : messages_[static_cast<int>(m)])
            f(c);
    }
    void SendStart(Component& c) const {
        for (const auto& f : starts_)
            f(c);
    }
    void SendTrigger(Contact k, Component& c, Collider& other) const {
        for (const auto& f : triggers_[static_cast<int>(k)])
            f(c, other);
    }
    void SendCollision(Contact k, Component& c, const Collision& col) const {
        for (const auto& f : collisions_[static_cast<int>(k)])
            f(c, col);
    }

    // The caller owns the result, which is null when abstract() is true.
    std::unique_ptr<Component> Create() const { return create_ ? create_() : nullptr; }
    // Null when the type cannot be copied, or cannot be created in the first place. c must be of
    // exactly this type: the copy is built as T, so a derived object would lose its derived part.
    std::unique_ptr<Component> Clone(const Component& c) const {
        return clone_ ? clone_(c) : nullptr;
    }

private:
    template <class T>
    friend class TypeBuilder;
    friend class TypeRegistry;

    std::string name_;
    // std::type_index has no default constructor, so typeid(void) stands for an index that is not
    // set.
    std::type_index index_ = typeid(void);
    std::type_index baseIndex_ = typeid(void);
    std::type_index defaultBase_ = typeid(void);  // Behaviour for behaviours without Base<>()
    const TypeInfo* base_ = nullptr;
    std::function<std::unique_ptr<Component>()> create_;
    std::function<std::unique_ptr<Component>(const Component&)> clone_;
    int executionOrder_ = 0;
    std::vector<FieldInfo> ownFields_;
    std::vector<std::function<void(Component&)>> ownMessages_[static_cast<int>(Message::Count)];
    std::vector<std::function<void(Component&)>> ownStarts_;
    std::vector<std::function<void(Component&, Collider&)>> ownTriggers_[3];
    std::vector<std::function<void(Component&, const Collision&)>> ownCollisions_[3];
    // std::less<> lets a std::string_view be looked up without building a std::string.
    std::map<std::string, MethodInfo, std::less<>> ownMethods_;

    // Merged with the base types' (filled by TypeRegistry::Finalize).
    std::vector<const FieldInfo*> allFields_;
    // The callback lists hold the functions by value, whereas allFields_ and methods_ hold
    // pointers, whose targets must stay in place once merged.
    std::vector<std::function<void(Component&)>> messages_[static_cast<int>(Message::Count)];
    std::vector<std::function<void(Component&)>> starts_;
    std::vector<std::function<void(Component&, Collider&)>> triggers_[3];
    std::vector<std::function<void(Component&, const Collision&)>> collisions_[3];
    std::map<std::string, const MethodInfo*, std::less<>> methods_;
    bool finalized_ = false;
};

template <class T>
class TypeBuilder;

// The table of registered component types. Filled during static initialisation, read-only after.
class TypeRegistry {
public:
    template <class T>
    static bool Register(const char* name, void (*build)(TypeBuilder<T>&));

    template <class T>
    static const TypeInfo& Get() {
        const TypeInfo* t = Find(std::type_index(typeid(T)));
        // MissingType does not return, so the dereference below is reached only with a valid
        // pointer. The name it gets is the compiler's form of the type, not the registered name.
        if (!t) MissingType(typeid(T).name());
        return *t;
    }
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index index);
    static std::vector<const TypeInfo*> All();
    // Resolves base types and merges inherited fields and bindings; idempotent.
    static void Finalize();

private:
    [[noreturn]] static void MissingType(const char* name);
    static void FinalizeType(TypeInfo& t);
    static TypeInfo& Add(std::string name, std::type_index index);
};

namespace detail {
// Calls fn on obj and deals with its result. A returned Routine is handed to StartCoroutine on the
// same object, since merely dropping it would leave the rest of it unrun; any other result is
// discarded.
template <class T, class R, class... A>
void CallMaybeRoutine(T& obj, R (T::*fn)(A...), A... args) {
    if constexpr (std::is_same_v<R, Routine>) {
        // Checked only when fn returns a Routine, so plain components can still bind ordinary
        // methods.
        static_assert(std::is_base_of_v<Behaviour, T>, "only behaviours host routines");
        obj.StartCoroutine((obj.*fn)(args...));
    } else {
        (obj.*fn)(args...);
    }
}
}  // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // Keeps just the type index, because B may be registered later: the order of static
    // initialisation across source files is not fixed. A second call replaces the first.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        info_.baseIndex_ = std::type_index(typeid(B));
        return *this;
    }
    TypeBuilder& ExecutionOrder(int order) {
        info_.executionOrder_ = order;
        return *this;
    }

    // Captures the pointer to member, so one FieldInfo serves every instance of T. FieldCodec<F>
    // is chosen at compile time and does the conversion.
    template <class F>
    TypeBuilder& Field(std::string name, F T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.save = [member](const Component& c) {
            return FieldCodec<F>::Save(static_cast<const T&>(c).*member);
        };
        f.load = [member](Component& c, const Json& j, LoadContext& ctx) {
            FieldCodec<F>::Load(static_cast<T&>(c).*member, j, ctx);
        };
        // Picks how references inside the field are remapped: the codec's own Remap if it has one,
        // otherwise element by element when the codec of the container's value_type has one. A
        // float field matches neither branch and leaves remap empty; a vector of references takes
        // the second.
        if constexpr (requires(F & v, const Remapper& r) { FieldCodec<F>::Remap(v, r); }) {
            f.remap = [member](Component& c, const Remapper& r) {
                FieldCodec<F>::Remap(static_cast<T&>(c).*member, r);
            };
        } else if constexpr (requires(typename F::value_type & v, const Remapper& r) {
                                 FieldCodec<typename F::value_type>::Remap(v, r);
                             }) {
            f.remap = [member](Component& c, const Remapper& r) {
                // Iterates by reference so that the elements stored in the component are changed,
                // not copies.
                for (auto& e : static_cast<T&>(c).*member) {
                    FieldCodec<typename F::value_type>::Remap(e, r);
                }
            };
        }
        info_.ownFields_.push_back(std::move(f));
        return *this;
    }

    // A field read and written through accessors (engine components).
    template <class G, class S>
    TypeBuilder& Property(std::string name, G (T::*getter)() const, void (T::*setter)(S)) {
        using F = std::decay_t<G>;
        // References resolve after the whole file is read, into the field itself: a
        // getter/setter pair has no stable storage for them.
        static_assert(!IsHandle<F>::value, "register references with Field, not Property");
        FieldInfo f;
        f.name = std::move(name);
        f.save = [getter](const Component& c) {
            return FieldCodec<F>::Save((static_cast<const T&>(c).*getter)());
        };
        f.load = [getter, setter](Component& c, const Json& j, LoadContext& ctx) {
            // Starts from the current value, so whatever Load leaves untouched in v goes back
            // unchanged through the setter. The setter runs after Load returns even if the value
            // is the same, so its side effects happen on each load.
            F v = (static_cast<T&>(c).*getter)();
            FieldCodec<F>::Load(v, j, ctx);
            (static_cast<T&>(c).*setter)(v);
        };
        info_.ownFields_.push_back(std::move(f));
        return *this;
    }
    // A value shown in the dump only.
    template <class G>
    TypeBuilder& ReadOnly(std::string name, G (T::*getter)() const) {
        using F = std::decay_t<G>;
        FieldInfo f;
        f.name = std::move(name);
        f.save = [getter](const Component& c) {
            return FieldCodec<F>::Save((static_cast<const T&>(c).*getter)());
        };
        // The field is still listed, so scene data that tries to set it gets a reported failure
        // and the component is left as it was.
        f.load = [](Component&, const Json&, LoadContext& ctx) { ctx.Fail("read-only value"); };
        info_.ownFields_.push_back(std::move(f));
        return *this;
    }

    // R is deduced from the method, so both a plain and a Routine-returning start method are
    // accepted.
    template <class R>
    TypeBuilder& Start(R (T::*fn)()) {
        info_.ownStarts_.push_back(
            [fn](Component& c) { detail::CallMaybeRoutine(static_cast<T&>(c), fn); });
        return *this;
    }
    // These bindings take void methods only. A method returning a Routine does not compile here,
    // so a routine cannot be created and then silently dropped.
    TypeBuilder& Awake(void (T::*fn)()) { return On(Message::Awake, fn); }
    TypeBuilder& Update(void (T::*fn)()) { return On(Message::Update, fn); }
    TypeBuilder& LateUpdate(void (T::*fn)()) { return On(Message::LateUpdate, fn); }
    TypeBuilder& FixedUpdate(void (T::*fn)()) { return On(Message::FixedUpdate, fn); }
    TypeBuilder& OnEnable(void (T::*fn)()) { return On(Message::OnEnable, fn); }
    TypeBuilder& OnDisable(void (T::*fn)()) { return On(Message::OnDisable, fn); }
    TypeBuilder& OnDestroy(void (T::*fn)()) { return On(Message::OnDestroy, fn); }

    template <class R>
    TypeBuilder& TriggerEnter(R (T::*fn)(Collider&)) {
        return OnTrigger(Contact::Enter, fn);
    }
    template <class R>
    TypeBuilder& TriggerStay(R (T::*fn)(Collider&)) {
        return OnTrigger(Contact::Stay, fn);
    }
    template <class R>
    TypeBuilder& TriggerExit(R (T::*fn)(Collider&)) {
        return OnTrigger(Contact::Exit, fn);
    }
    template <class R>
    TypeBuilder& CollisionEnter(R (T::*fn)(const Collision&)) {
        return OnCollision(Contact::Enter, fn);
    }
    template <class R>
    TypeBuilder& CollisionStay(R (T::*fn)(const Collision&)) {
        return OnCollision(Contact::Stay, fn);
    }
    template <class R>
    TypeBuilder& CollisionExit(R (T::*fn)(const Collision&)) {
        return OnCollision(Contact::Exit, fn);
    }

    // A method callable by name: no argument, or one argument handed over in a std::any.
    template <class R>
    TypeBuilder& Method(std::string name, R (T::*fn)()) {
        // The std::any is ignored, so a caller may pass an empty one or a value the method does
        // not want.
        MethodInfo m{name, [fn](Component& c, const std::any&) {
                         detail::CallMaybeRoutine(static_cast<T&>(c), fn);
                     }};
        // A name has one slot: registering it again, even with another signature, replaces the
        // earlier entry.
        info_.ownMethods_[name] = std::move(m);
        return *this;
    }
    template <class R, class A>
    TypeBuilder& Method(std::string name, R (T::*fn)(A)) {
        using V = std::decay_t<A>;
        MethodInfo m{name, [fn](Component& c, const std::any& arg) {
                         // The any must hold exactly V, as any_cast does no conversions. For a
                         // method taking float, an any holding 1.0f works, while one holding the
                         // int 1 throws std::bad_any_cast.
                         const V& v = std::any_cast<const V&>(arg);
                         // The template arguments are spelled out because fn and v could deduce
                         // different types for A, such as const V& and V, which would not compile.
                         detail::CallMaybeRoutine<T, R, A>(static_cast<T&>(c), fn, v);
                     }};
        info_.ownMethods_[name] = std::move(m);
        return *this;
    }

private:
    TypeBuilder& On(Message m, void (T::*fn)()) {
        info_.ownMessages_[static_cast<int>(m)].push_back(
            [fn](Component& c) { (static_cast<T&>(c).*fn)(); });
        return *this;
    }
    template <class R>
    TypeBuilder& OnTrigger(Contact k, R (T::*fn)(Collider&)) {
        info_.ownTriggers_[static_cast<int>(k)].push_back([fn](Component& c, Collider& o) {
            // Collider& is given explicitly so that the collider travels by reference; deduction
            // from o alone would give a by-value Collider and clash with fn.
            detail::CallMaybeRoutine<T, R, Collider&>(static_cast<T&>(c), fn, o);
        });
        return *this;
    }
    template <class R>
    TypeBuilder& OnCollision(Contact k, R (T::*fn)(const Collision&)) {
        info_.ownCollisions_[static_cast<int>(k)].push_back([fn](Component& c, const Collision& o) {
            detail::CallMaybeRoutine<T, R, const Collision&>(static_cast<T&>(c), fn, o);
        });
        return *this;
    }

    // Used only while the registration block runs. The stored callbacks capture member pointers
    // and not the builder, so they outlive it.
    TypeInfo& info_;
};

template <class T>
bool TypeRegistry::Register(const char* name, void (*build)(TypeBuilder<T>&)) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    TypeInfo& info = Add(name, std::type_index(typeid(T)));
    // Behaviour itself is left out, otherwise it would become its own base.
    if constexpr (std::is_base_of_v<Behaviour, T> && !std::is_same_v<Behaviour, T>) {
        info.defaultBase_ = std::type_index(typeid(Behaviour));
    }
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        info.create_ = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        // Nested in the creation branch, so a type that can be cloned can also be created.
        if constexpr (std::is_copy_constructible_v<T>) {
            info.clone_ = [](const Component& c) {
                return std::unique_ptr<Component>(std::make_unique<T>(static_cast<const T&>(c)));
            };
        }
    }
    TypeBuilder<T> builder(info);
    build(builder);
    // The value carries no result; it only lets the macro run the registration by initialising a
    // static bool.
    return true;
}

// T must be registered, or Get ends in MissingType. The cast is unchecked and relies on the other
// overload building the type it was given.
template <class T>
T* GameObject::AddComponent() {
    return static_cast<T*>(AddComponent(TypeRegistry::Get<T>()));
}

}  // namespace sb

// The function is declared first so that the static bool can take its address; the last line opens
// its definition, whose body is the braces after the macro. Type is pasted into identifiers, so it
// must be a plain name without "::". Use it in a source file: in a header, each including file
// would register the type again.
#define SB_REGISTER_COMPONENT(Type)                                        \
    static void sbRegisterType_##Type(::sb::TypeBuilder<Type>& t);         \
    [[maybe_unused]] static const bool sbTypeRegistered_##Type =           \
        ::sb::TypeRegistry::Register<Type>(#Type, &sbRegisterType_##Type); \
    static void sbRegisterType_##Type([[maybe_unused]] ::sb::TypeBuilder<Type>& t)
