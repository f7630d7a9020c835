#pragma once
// How an inspector field of a given C++ type is read from content JSON and written to the state
// dump. Specialise FieldCodec<T> for new field types; asset types specialise AssetTraits<T>
// (see Content.h) and are then read by resource name.
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "platform/core/Handle.h"
#include "platform/core/Json.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace sb {

class GameObject;
class Transform;

template <class T, class Enable = void>
struct FieldCodec;  // static void Load(T&, const Json&, LoadContext&); static Json Save(const T&);

namespace detail {
inline float ReadFloat(const Json& j, LoadContext& ctx) {
    if (!j.is_number()) ctx.Fail("expected a number");
    return j.get<float>();
}
inline Json SaveFloat(float f) {
    return std::isfinite(f) ? Json(f) : Json(nullptr);
}
template <size_t N>
std::array<float, N> ReadFloats(const Json& j, LoadContext& ctx, const char* what) {
    if (!j.is_array() || j.size() != N) ctx.Fail(std::string("expected ") + what);
    std::array<float, N> out{};
    for (size_t i = 0; i < N; ++i) {
        if (!j[i].is_number()) ctx.Fail(std::string("expected ") + what);
        out[i] = j[i].get<float>();
    }
    return out;
}
// Object and prefab references: "/Root/Child" names an object of the same file, "prefab:NAME"
// a prefab resource, null no object.
GameObject* ResolveReference(const std::string& ref, LoadContext& ctx);
std::string ReferencePath(const GameObject* object);
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static void Load(bool& v, const Json& j, LoadContext& ctx) {
        if (!j.is_boolean()) ctx.Fail("expected true or false");
        v = j.get<bool>();
    }
    static Json Save(bool v) { return v; }
};

template <>
struct FieldCodec<int> {
    static void Load(int& v, const Json& j, LoadContext& ctx) {
        if (!j.is_number_integer()) ctx.Fail("expected a whole number");
        auto n = j.get<int64_t>();
        if (n < INT32_MIN || n > INT32_MAX) ctx.Fail("number outside the 32-bit range");
        v = static_cast<int>(n);
    }
    static Json Save(int v) { return v; }
};

template <>
struct FieldCodec<int64_t> {
    static void Load(int64_t& v, const Json& j, LoadContext& ctx) {
        if (!j.is_number_integer()) ctx.Fail("expected a whole number");
        v = j.get<int64_t>();
    }
    static Json Save(int64_t v) { return v; }
};

template <>
struct FieldCodec<float> {
    static void Load(float& v, const Json& j, LoadContext& ctx) { v = detail::ReadFloat(j, ctx); }
    static Json Save(float v) { return detail::SaveFloat(v); }
};

template <>
struct FieldCodec<std::string> {
    static void Load(std::string& v, const Json& j, LoadContext& ctx) {
        if (!j.is_string()) ctx.Fail("expected a text");
        v = j.get<std::string>();
    }
    static Json Save(const std::string& v) { return v; }
};

template <>
struct FieldCodec<Vector2> {
    static void Load(Vector2& v, const Json& j, LoadContext& ctx) {
        auto a = detail::ReadFloats<2>(j, ctx, "2 numbers");
        v = {a[0], a[1]};
    }
    static Json Save(const Vector2& v) {
        return Json::array({detail::SaveFloat(v.x), detail::SaveFloat(v.y)});
    }
};

template <>
struct FieldCodec<Vector3> {
    static void Load(Vector3& v, const Json& j, LoadContext& ctx) {
        auto a = detail::ReadFloats<3>(j, ctx, "3 numbers");
        v = {a[0], a[1], a[2]};
    }
    static Json Save(const Vector3& v) {
        return Json::array(
            {detail::SaveFloat(v.x), detail::SaveFloat(v.y), detail::SaveFloat(v.z)});
    }
};

template <>
struct FieldCodec<Vector4> {
    static void Load(Vector4& v, const Json& j, LoadContext& ctx) {
        auto a = detail::ReadFloats<4>(j, ctx, "4 numbers");
        v = {a[0], a[1], a[2], a[3]};
    }
    static Json Save(const Vector4& v) {
        return Json::array({detail::SaveFloat(v.x), detail::SaveFloat(v.y), detail::SaveFloat(v.z),
                            detail::SaveFloat(v.w)});
    }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quaternion> {
    static void Load(Quaternion& v, const Json& j, LoadContext& ctx) {
        auto a = detail::ReadFloats<3>(j, ctx, "3 Euler angles");
        v = Quaternion::Euler(a[0], a[1], a[2]);
    }
    static Json Save(const Quaternion& v) { return FieldCodec<Vector3>::Save(v.eulerAngles()); }
};

// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
    static void Load(Color& v, const Json& j, LoadContext& ctx);
    static Json Save(const Color& v) {
        return Json::array({detail::SaveFloat(v.r), detail::SaveFloat(v.g), detail::SaveFloat(v.b),
                            detail::SaveFloat(v.a)});
    }
};

template <>
struct FieldCodec<Rect> {
    static void Load(Rect& v, const Json& j, LoadContext& ctx) {
        auto a = detail::ReadFloats<4>(j, ctx, "4 numbers (x, y, width, height)");
        v = {a[0], a[1], a[2], a[3]};
    }
    static Json Save(const Rect& v) {
        return Json::array({detail::SaveFloat(v.x), detail::SaveFloat(v.y),
                            detail::SaveFloat(v.width), detail::SaveFloat(v.height)});
    }
};

// Structured values shown in the dump as they are (material state, animation states).
template <>
struct FieldCodec<Json> {
    static void Load(Json& v, const Json& j, LoadContext&) { v = j; }
    static Json Save(const Json& v) { return v; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Load(E& v, const Json& j, LoadContext& ctx) {
        int n = 0;
        FieldCodec<int>::Load(n, j, ctx);
        v = static_cast<E>(n);
    }
    static Json Save(E v) { return static_cast<int>(v); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Load(std::vector<T>& v, const Json& j, LoadContext& ctx) {
        if (!j.is_array()) ctx.Fail("expected a list");
        v.clear();
        v.resize(j.size());
        std::string where = ctx.where();
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.setWhere(where + "[" + std::to_string(i) + "]");
            FieldCodec<T>::Load(v[i], j[i], ctx);
        }
        ctx.setWhere(where);
    }
    static Json Save(const std::vector<T>& v) {
        Json a = Json::array();
        for (const auto& e : v)
            a.push_back(FieldCodec<T>::Save(e));
        return a;
    }
};

// Types with their own JSON form: static T FromJson(const Json&, std::string_view where) and
// Json ToJson() const (curves, for example).
template <class T>
struct FieldCodec<T, std::void_t<decltype(T::FromJson(std::declval<const Json&>(),
                                                      std::declval<std::string_view>())),
                                 decltype(std::declval<const T&>().ToJson())>> {
    static void Load(T& v, const Json& j, LoadContext& ctx) { v = T::FromJson(j, ctx.where()); }
    static Json Save(const T& v) { return v.ToJson(); }
};

// Remapping of references when a hierarchy is copied: references into the copied hierarchy
// point at the copies.
using RemapFunction = Object* (*)(void* state, Object* original);
struct Remapper {
    RemapFunction fn;
    void* state;
    Object* operator()(Object* o) const { return fn(state, o); }
};

template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {};
template <class T>
struct IsHandle<std::vector<Handle<T>>> : std::true_type {};

}  // namespace sb
