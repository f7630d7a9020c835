/*
 * Connects resource types to their JSON files and to scene fields. Each traits struct names a
 * folder and has a Read that turns a resource name into a finished object; a null result means
 * there is no such resource. The field codec works from the other end: it asks the content for the
 * named resource, stores the shared pointer, and writes the name back on saving. It applies only
 * to types whose traits declare kFolder, so specialising AssetTraits also gives a new type its
 * field support.
 */
#pragma once
// How each resource type is found under the content folder and read, and how inspector fields of
// resource type (std::shared_ptr<T>) read a resource name from scene data.
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipSynth.h"
#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldCodec.h"
#include "platform/render/Font.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/ShaderLibrary.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureBuilder.h"

namespace sb {

namespace detail {
// Sets source to the full path even when the file is missing. A missing file gives a null Json
// rather than an exception, and the Read methods pass that on as a null pointer. Folder
// "textures", name "Brick" and extension ".texture.json" give textures/Brick.texture.json under
// the content folder.
inline Json ReadAssetJson(Content& content, std::string_view folder, std::string_view name,
                          std::string_view extension, std::string& source) {
    std::filesystem::path rel =
        std::filesystem::path(folder) / (std::string(name) + std::string(extension));
    source = (content.directory() / rel).string();
    if (!content.Exists(rel)) return Json();
    return ParseContentJson(content.ReadFile(rel), source);
}
}  // namespace detail

template <>
struct AssetTraits<Texture> {
    static constexpr const char* kFolder = "textures";
    static std::shared_ptr<Texture> Read(Content& content, std::string_view name) {
        std::string source;
        Json j = detail::ReadAssetJson(content, kFolder, name, ".texture.json", source);
        if (j.is_null()) return nullptr;
        Log& log = content.engine().log();
        // Fonts are requested by name and size through this callback, which holds the engine's log
        // by reference.
        return TextureBuilder::FromJson(j, source, [&log](const std::string& font, int size) {
            return std::shared_ptr<const Font>(Font::Load(Font::PathForName(font), size, log));
        });
    }
};

template <>
struct AssetTraits<Material> {
    static constexpr const char* kFolder = "materials";
    static std::shared_ptr<Material> Read(Content& content, std::string_view name) {
        std::string source;
        Json j = detail::ReadAssetJson(content, kFolder, name, ".material.json", source);
        if (j.is_null()) return nullptr;
        // Texture names are resolved with Require, the same lookup that scene fields use.
        return Material::FromJson(
            j, source,
            [&content](const std::string& texture) { return content.Require<Texture>(texture); },
            &content.engine().shaders());
    }
};

// Built-in primitives ("Cube", "Sphere", ...) need no file.
template <>
struct AssetTraits<Mesh> {
    static constexpr const char* kFolder = "meshes";
    static std::shared_ptr<Mesh> Read(Content& content, std::string_view name) {
        // Primitives are tried first, so a mesh file that has the name of a primitive is never
        // read.
        if (auto primitive = MeshBuilder::Primitive(name)) return primitive;
        std::string source;
        Json j = detail::ReadAssetJson(content, kFolder, name, ".mesh.json", source);
        if (j.is_null()) return nullptr;
        return MeshBuilder::FromJson(j, source);
    }
};

template <>
struct AssetTraits<AudioClip> {
    static constexpr const char* kFolder = "audio";
    static std::shared_ptr<AudioClip> Read(Content& content, std::string_view name) {
        std::string source;
        Json j = detail::ReadAssetJson(content, kFolder, name, ".clip.json", source);
        if (j.is_null()) return nullptr;
        return std::const_pointer_cast<AudioClip>(ClipSynth::FromJson(j, source));
    }
};

// Resource fields: a resource name, or null for none.
template <class T>
struct FieldCodec<std::shared_ptr<T>, std::void_t<decltype(AssetTraits<T>::kFolder)>> {
    static void Load(std::shared_ptr<T>& v, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string()) ctx.Fail("expected a resource name or null");
        try {
            v = ctx.content().template Require<T>(j.get<std::string>());
        } catch (const ContentError& e) {
            // Reported again through the context, so the failure is raised as an error of the
            // field being loaded.
            ctx.Fail(e.what());
        }
    }
    static Json Save(const std::shared_ptr<T>& v) {
        if (!v) return nullptr;
        return v->name();
    }
};

}  // namespace sb
