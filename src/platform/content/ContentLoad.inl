// Template parts of Content: resource loading through AssetTraits.
#pragma once
#include <fmt/format.h>

#include "platform/core/ContentError.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace sb {

template <class T>
std::shared_ptr<T> Content::Require(std::string_view name) {
    std::string key = std::string(AssetTraits<T>::kFolder) + "/" + std::string(name);
    if (auto hit = Cached(key)) return std::static_pointer_cast<T>(hit);
    std::shared_ptr<T> value;
    try {
        value = AssetTraits<T>::Read(*this, name);
    } catch (const Json::exception& e) {
        // A value of a shape the reader did not check for.
        throw ContentError(
            fmt::format("{}: {}", (dir_ / AssetTraits<T>::kFolder / name).string(), e.what()));
    }
    if (!value)
        throw ContentError(
            fmt::format("no {} resource named \"{}\"", AssetTraits<T>::kFolder, name));
    Store(key, value);
    return value;
}

template <class T>
std::shared_ptr<T> Content::Load(std::string_view name) {
    try {
        return Require<T>(name);
    } catch (const ContentError& e) {
        engine_.log().Error("{}", e.what());
        return nullptr;
    }
}

}  // namespace sb
