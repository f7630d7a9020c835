// Every example mesh, texture and material under content/ loads.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/ShaderLibrary.h"
#include "platform/render/TextureBuilder.h"

namespace sb {
namespace {

namespace fs = std::filesystem;

// Parses the files in one content folder whose names end in the suffix. The key is the full path,
// which the builders need for names and error texts; the map also makes the order the same on each
// run.
std::map<std::string, Json> Files(const std::string& folder, const std::string& suffix) {
    std::map<std::string, Json> files;
    // Does not descend into subfolders, and throws if the folder is missing.
    for (const auto& entry : fs::directory_iterator(fs::path(SB_CONTENT_DIR) / folder)) {
        std::string path = entry.path().string();
        if (!path.ends_with(suffix)) continue;
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        files[path] = ParseContentJson(text.str(), path);
    }
    return files;
}

// Textures are built first because the materials look them up by name.
TEST(RenderContent, ExampleAssetsLoad) {
    Log log;
    TextureBuilder::FontLookup fonts = [&](const std::string& name, int size) {
        return Font::Load(Font::PathForName(name), size, log);
    };
    std::map<std::string, std::shared_ptr<Texture>> textures;
    for (const auto& [path, json] : Files("textures", ".texture.json")) {
        auto t = TextureBuilder::FromJson(json, path, fonts);
        textures[t->name()] = t;
    }
    // Without a minimum count, a folder with no matching files would pass unnoticed.
    EXPECT_GE(textures.size(), 2u);
    for (const auto& [path, json] : Files("meshes", ".mesh.json")) {
        EXPECT_GT(MeshBuilder::FromJson(json, path)->triangleCount(), 0u) << path;
    }
    ShaderLibrary shaders;
    auto lookup = [&](const std::string& name) {
        auto it = textures.find(name);
        return it == textures.end() ? nullptr : it->second;
    };
    int materials = 0;
    for (const auto& [path, json] : Files("materials", ".material.json")) {
        // The lookup finds textures by their own name, not by the path of the file they came from.
        EXPECT_NE(Material::FromJson(json, path, lookup, &shaders)->shader(), nullptr) << path;
        ++materials;
    }
    EXPECT_GE(materials, 2);
    // The font lookup reports to this log, so a font problem while painting text fails the test
    // here.
    EXPECT_EQ(log.errorCount(), 0);
}

}  // namespace
}  // namespace sb
