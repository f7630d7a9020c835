#pragma once
// The game's content folder: settings, the level list, scene and prefab files, and resources
// (materials, textures, meshes, sound clips, animation clips, text assets) loaded by name and
// cached. Layout under the content folder:
//   settings/settings.json        frame rate, physics, layers, input map, services, levels
//   scenes/NAME.scene.json        one level each
//   prefabs/**/NAME.prefab.json   one object tree each; resource name NAME
//   materials/NAME.material.json, textures/NAME.texture.json, meshes/NAME.mesh.json,
//   audio/NAME.clip.json, animations/NAME.anim.json, text/NAME.txt
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Json.h"
#include "platform/core/Vector3.h"
#include "platform/render/RenderSettings.h"

namespace sb {

class Engine;
class GameObject;

struct ContentSettings {
    int frameRate = 60;
    float fixedTimestep = 0.02f;
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    std::array<std::string, 32> layers{};      // index → name ("" unused)
    std::array<uint32_t, 32> collisionMask{};  // bit j of [i]: layers i and j meet
    std::vector<std::string> levels;           // first: the start-up scene
    std::vector<std::string> testLevels;       // of `levels`: never loaded by the game's flow
    Json input = Json::object();               // the input map
    Json services = Json::object();            // identifiers of the outside services
    Json raw = Json::object();

    int LayerIndex(std::string_view name) const;  // -1 when unknown
};

struct LoadedScene {
    std::vector<std::unique_ptr<GameObject>> objects;
    RenderSettings render;
};

// How a resource type is found and read: folder and extension under the content folder and a
// reader. Specialised in AssetTraits.h for every resource type.
template <class T>
struct AssetTraits;

class Content {
public:
    Content(Engine& engine, std::filesystem::path directory);
    ~Content();
    Content(const Content&) = delete;
    Content& operator=(const Content&) = delete;

    const std::filesystem::path& directory() const { return dir_; }
    const ContentSettings& settings() const { return settings_; }

    int LevelIndex(std::string_view level) const;
    // Builds the objects of a level (not yet in the scene); throws ContentError.
    LoadedScene LoadScene(std::string_view level);
    // Builds objects from scene-file text (tests); `source` names it in errors.
    LoadedScene LoadSceneText(std::string_view text, std::string_view source);

    // A prefab's template object (never awake; copy it with Scene::Instantiate), loaded on
    // first use; null with a logged error when missing or damaged.
    GameObject* Prefab(std::string_view name);
    // Same, but throws ContentError (scene loading).
    GameObject& RequirePrefab(std::string_view name);
    bool HasPrefab(std::string_view name) const;

    // A resource by name, cached; null with a logged error when missing or damaged.
    template <class T>
    std::shared_ptr<T> Load(std::string_view name);
    // Same, throwing ContentError.
    template <class T>
    std::shared_ptr<T> Require(std::string_view name);
    // A text asset (text/NAME.txt).
    std::optional<std::string> LoadText(std::string_view name);

    // Reads a file under the content folder; throws ContentError.
    std::string ReadFile(const std::filesystem::path& relative) const;
    bool Exists(const std::filesystem::path& relative) const;
    Engine& engine() { return engine_; }

private:
    void LoadSettings();
    void IndexPrefabs();
    std::shared_ptr<void> Cached(const std::string& key) const;
    void Store(const std::string& key, std::shared_ptr<void> value);

    Engine& engine_;
    std::filesystem::path dir_;
    ContentSettings settings_;
    std::map<std::string, std::filesystem::path, std::less<>> prefabFiles_;
    struct PrefabEntry;
    std::map<std::string, std::unique_ptr<PrefabEntry>, std::less<>> prefabs_;
    std::vector<std::string> loadingPrefabs_;  // guards against prefabs that contain themselves
    std::unordered_map<std::string, std::shared_ptr<void>> cache_;
    friend class SceneBuilder;
};

}  // namespace sb

#include "platform/content/ContentLoad.inl"
