#pragma once
// Animation clips as resources: content/animations/NAME.anim.json, read by AnimationClip::FromJson
// and cached by the content like every other resource. Include this header where an inspector
// field of type std::shared_ptr<AnimationClip> is registered: such a field holds a clip name in
// scene data (null for none).
//
// This header stands alone rather than including AssetTraits.h: that header brings in the texture
// types, whose sb::WrapMode (texture addressing) collides with the animation sb::WrapMode. The
// reader and the field codec below follow AssetTraits.h exactly.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/animation/AnimationClip.h"
#include "platform/content/Content.h"
#include "platform/core/ContentError.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Json.h"
#include "platform/core/LoadContext.h"

namespace sb {

template <>
struct AssetTraits<AnimationClip> {
    static constexpr const char* kFolder = "animations";
    static std::shared_ptr<AnimationClip> Read(Content& content, std::string_view name) {
        const std::filesystem::path rel =
            std::filesystem::path(kFolder) / (std::string(name) + ".anim.json");
        if (!content.Exists(rel)) return nullptr;
        const std::string source = (content.directory() / rel).string();
        return AnimationClip::FromJson(ParseContentJson(content.ReadFile(rel), source), source);
    }
};

template <>
struct FieldCodec<std::shared_ptr<AnimationClip>> {
    static void Load(std::shared_ptr<AnimationClip>& v, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string()) ctx.Fail("expected a resource name or null");
        try {
            v = ctx.content().Require<AnimationClip>(j.get<std::string>());
        } catch (const ContentError& e) {
            ctx.Fail(e.what());
        }
    }
    static Json Save(const std::shared_ptr<AnimationClip>& v) {
        if (!v) return nullptr;
        return v->name();
    }
};

}  // namespace sb
