/*
 * Loads game content from one folder: settings, prefabs, scenes and texts. The constructor reads
 * the settings and indexes the prefab files by name; a prefab is parsed when first required and
 * then kept as a template that scenes and other prefabs copy. Scenes and prefabs go through the
 * same builder in two phases: it creates objects and loads their fields while walking the JSON,
 * then runs the deferred work, which can therefore look up objects that come later in the file.
 * Bad content throws ContentError, which the constructor, Prefab and LoadText turn into a log
 * entry.
 */
#include "platform/content/Content.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "platform/core/ContentError.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace sb {

namespace fs = std::filesystem;

// Owns the template objects of one loaded prefab. Instances are copies, so these stay as they were
// loaded.
struct Content::PrefabEntry {
    std::vector<std::unique_ptr<GameObject>> objects;  // root first
};

// Builds the objects of one scene or prefab file and resolves the references between them.
class SceneBuilder : public LoadContext {
public:
    SceneBuilder(Content& content, std::string source)
        : content_(content), source_(std::move(source)) {}

    // Owns every object built, in order of creation. The first object built comes first, which is
    // how RequirePrefab finds the root of a prefab.
    std::vector<std::unique_ptr<GameObject>> objects;
    // Plain pointers into objects, for those built without a parent. FindObject starts its search
    // here.
    std::vector<GameObject*> roots;

    GameObject& Build(const Json& desc, GameObject* parent, const std::string& parentPath);
    void Finish() {
        // Deferred work may defer more (nothing does today); run until none is left.
        while (!deferred_.empty()) {
            // The list is moved out before it runs, because a callback may call Defer; pushing
            // into the vector being looped over could invalidate its iterators.
            auto work = std::move(deferred_);
            deferred_.clear();
            for (auto& w : work)
                w();
        }
    }

    // For "/Level/Door" the leading slash is dropped, "Level" selects a root and "Door" is left to
    // Transform::Find. When several roots share a name, each is tried until one has the rest of
    // the path. Only objects of this builder are searched.
    GameObject* FindObject(std::string_view path) override {
        if (path.empty()) return nullptr;
        if (path.front() == '/') path.remove_prefix(1);
        size_t slash = path.find('/');
        std::string_view rootName = path.substr(0, slash);
        std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
        for (GameObject* r : roots) {
            if (r->name != rootName) continue;
            if (Transform* t = r->transform().Find(rest)) return &t->gameObject();
        }
        return nullptr;
    }
    GameObject* FindPrefab(std::string_view name) override { return &content_.RequirePrefab(name); }
    void Defer(std::function<void()> work) override { deferred_.push_back(std::move(work)); }
    Content& content() override { return content_; }

private:
    // Hides LoadContext::Fail, which takes just a message; SetFields has to name that one
    // explicitly.
    [[noreturn]] void Fail(const std::string& path, const std::string& message) {
        throw ContentError(fmt::format("{}: {}: {}", source_, path, message));
    }
    void ApplyObjectFields(GameObject& o, const Json& desc, const std::string& path,
                           bool forOverride);
    void AddComponent(GameObject& o, const Json& desc, const std::string& path);
    void SetFields(Component& c, const Json& fields, const std::string& path);
    Vector3 ReadVector(const Json& j, const std::string& path, const char* key) {
        if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() ||
            !j[2].is_number()) {
            Fail(path, fmt::format("{}: expected 3 numbers", key));
        }
        return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    }

    Content& content_;
    std::string source_;
    std::vector<std::function<void()>> deferred_;
};

// Creates one object or copies a prefab, then applies the rest of the description; children come
// back here through ApplyObjectFields. Name and parent are settled before the fields, because the
// path passed down is built from the name: a child "Door" of "/Level" gets "/Level/Door".
GameObject& SceneBuilder::Build(const Json& desc, GameObject* parent,
                                const std::string& parentPath) {
    if (!desc.is_object())
        Fail(parentPath.empty() ? "/" : parentPath, "expected an object description");
    GameObject* object = nullptr;
    std::string path;
    if (auto p = desc.find("prefab"); p != desc.end()) {
        if (!p->is_string()) Fail(parentPath + "/?", "prefab: expected a prefab name");
        std::string prefabName = p->get<std::string>();
        GameObject* tpl = nullptr;
        // This may load the prefab file now and fail inside it. The message is wrapped with this
        // object's path, so an error in nested prefabs reads as a chain from the outer file
        // inwards.
        try {
            tpl = &content_.RequirePrefab(prefabName);
        } catch (const ContentError& e) {
            Fail(parentPath + "/" + prefabName, e.what());
        }
        // The front copy is the root of the instance. Its plain pointer is taken before ownership
        // moves into objects, and it stays valid because only the owning pointers move.
        auto copies = GameObject::CopyHierarchy(*tpl);
        object = copies.front().get();
        for (auto& c : copies)
            objects.push_back(std::move(c));
    } else {
        auto n = desc.find("name");
        if (n == desc.end() || !n->is_string())
            Fail(parentPath + "/?", "every object needs a \"name\"");
        auto owned = std::make_unique<GameObject>(content_.engine(), n->get<std::string>());
        object = owned.get();
        objects.push_back(std::move(owned));
    }
    // On a prefab instance this optional name replaces the one from the template; on a plain
    // object it sets the same name again.
    if (auto n = desc.find("name"); n != desc.end()) {
        if (!n->is_string()) Fail(parentPath + "/?", "name: expected a text");
        object->name = n->get<std::string>();
    }
    path = parentPath + "/" + object->name;
    if (parent) {
        // The objects list goes on owning the child; attaching it only links the two transforms.
        object->transform().AttachToParentUnowned(&parent->transform());
    } else {
        roots.push_back(object);
    }
    ApplyObjectFields(*object, desc, path, false);
    return *object;
}

// With forOverride set, the target is an object inside a prefab instance. Only tag, layer, active,
// the transform values and "set" are accepted then; components, children and nested overrides fall
// through to the unknown-key error.
void SceneBuilder::ApplyObjectFields(GameObject& o, const Json& desc, const std::string& path,
                                     bool forOverride) {
    for (auto& [key, v] : desc.items()) {
        if (key == "name" || key == "prefab") {
            if (forOverride) Fail(path, key + ": cannot be overridden");
        } else if (key == "tag") {
            if (!v.is_string()) Fail(path, "tag: expected a text");
            o.tag = v.get<std::string>();
        } else if (key == "layer") {
            // A number must lie in 0..31 and a name must be known to the settings, so the settings
            // have to be loaded before any scene or prefab.
            if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() < 32) {
                o.layer = v.get<int>();
            } else if (v.is_string() && content_.settings().LayerIndex(v.get<std::string>()) >= 0) {
                o.layer = content_.settings().LayerIndex(v.get<std::string>());
            } else {
                Fail(path, "layer: expected 0..31 or a layer name of the settings");
            }
        } else if (key == "active") {
            if (!v.is_boolean()) Fail(path, "active: expected true or false");
            o.SetActive(v.get<bool>());
        } else if (key == "position") {
            o.transform().setLocalPosition(ReadVector(v, path, "position"));
        } else if (key == "euler") {
            o.transform().setLocalEulerAngles(ReadVector(v, path, "euler"));
        } else if (key == "scale") {
            o.transform().setLocalScale(ReadVector(v, path, "scale"));
        } else if (key == "components" && !forOverride) {
            if (!v.is_array()) Fail(path, "components: expected a list");
            for (const auto& c : v)
                AddComponent(o, c, path);
        } else if (key == "children" && !forOverride) {
            if (!v.is_array()) Fail(path, "children: expected a list");
            for (const auto& c : v)
                Build(c, &o, path);
        } else if (key == "set") {
            // Field values for components the object already has (prefab instances).
            if (!v.is_object()) Fail(path, "set: expected {\"Type\": {fields}}");
            for (auto& [typeName, fields] : v.items()) {
                const TypeInfo* type = TypeRegistry::Find(typeName);
                if (!type) Fail(path, "set: unknown component type " + typeName);
                Component* target = nullptr;
                // The first component that matches is taken. IsA lets a base type name select a
                // derived component, and with two matching components only the first can be set
                // this way.
                for (const auto& c : o.components()) {
                    if (c->type().IsA(*type)) {
                        target = c.get();
                        break;
                    }
                }
                if (!target) Fail(path, "set: the object has no " + typeName);
                SetFields(*target, fields, path);
            }
        } else if (key == "overrides" && !forOverride) {
            if (!v.is_object()) Fail(path, "overrides: expected {\"Child/Path\": {...}}");
            for (auto& [childPath, ov] : v.items()) {
                // The child path is relative to this object. It is also appended to the error
                // path, so a bad override is reported at the child it was meant for.
                Transform* t = o.transform().Find(childPath);
                if (!t) Fail(path, "overrides: no child \"" + childPath + "\"");
                if (!ov.is_object()) Fail(path + "/" + childPath, "expected an object");
                ApplyObjectFields(t->gameObject(), ov, path + "/" + childPath, true);
            }
        } else {
            Fail(path, "unknown key \"" + key + "\"");
        }
    }
}

// Attaches the component first and loads its fields afterwards, so a field's load function works
// on a component that already belongs to its object.
void SceneBuilder::AddComponent(GameObject& o, const Json& desc, const std::string& path) {
    if (!desc.is_object()) Fail(path, "component: expected {\"type\": ..., fields}");
    auto t = desc.find("type");
    if (t == desc.end() || !t->is_string()) Fail(path, "component without a \"type\"");
    std::string typeName = t->get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type) Fail(path, "unknown component type " + typeName);
    if (typeName == "Transform") Fail(path, "every object has its transform already");
    std::unique_ptr<Component> c = type->Create();
    if (!c) Fail(path, "component type " + typeName + " cannot be created");
    Component* added = o.AttachCopy(std::move(c), *type);
    // The description is const, so "type" is removed from a copy; left in, it would be looked up
    // as a field.
    Json fields = desc;
    fields.erase("type");
    SetFields(*added, fields, path);
}

void SceneBuilder::SetFields(Component& c, const Json& fields, const std::string& path) {
    const TypeInfo& type = c.type();
    if (!fields.is_object()) Fail(path, type.name() + ": expected {field: value}");
    for (auto& [name, value] : fields.items()) {
        const FieldInfo* f = type.FindField(name);
        // Set before the checks and the load, so an error raised through the context tells file,
        // object path, component type and field, as in "...: /Level/Door: Mover.speed".
        setWhere(fmt::format("{}: {}: {}.{}", source_, path, type.name(), name));
        if (!f) LoadContext::Fail("unknown field");
        try {
            f->load(c, value, *this);
        } catch (const Json::exception& e) {
            // A value of a shape the field's codec did not check for.
            LoadContext::Fail(e.what());
        }
    }
}

// --- Content ----------------------------------------------------------------------------------

int ContentSettings::LayerIndex(std::string_view name) const {
    // Slots without a name are skipped, and the lowest index wins if two layers share a name.
    // Callers must test for -1 before using the result as an index or a shift count.
    for (int i = 0; i < 32; ++i) {
        if (!layers[i].empty() && layers[i] == name) return i;
    }
    return -1;
}

Content::Content(Engine& engine, fs::path directory) : engine_(engine), dir_(std::move(directory)) {
    settings_.layers[0] = "Default";
    // All bits set: every layer meets all 32 layers until "ignoreCollisions" clears some pairs.
    settings_.collisionMask.fill(0xffffffffu);
    // A missing or malformed settings file is logged and construction goes on, so the prefabs are
    // still indexed. The engine's log must be usable by this point.
    try {
        LoadSettings();
    } catch (const ContentError& e) {
        engine_.log().Error("content settings unusable, using defaults: {}", e.what());
    }
    IndexPrefabs();
}

// Defined here because PrefabEntry is complete only in this source file, and deleting the entries
// needs the complete type.
Content::~Content() = default;

// Takes a path relative to the content folder and returns the bytes unchanged; binary mode
// prevents any line-ending conversion.
std::string Content::ReadFile(const fs::path& relative) const {
    fs::path full = dir_ / relative;
    std::ifstream in(full, std::ios::binary);
    if (!in) throw ContentError(fmt::format("{}: cannot be read", full.string()));
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The error-code form gives false instead of throwing when the path cannot be examined. A folder
// also counts as not existing.
bool Content::Exists(const fs::path& relative) const {
    std::error_code ec;
    return fs::is_regular_file(dir_ / relative, ec);
}

// Keys that are absent keep the values set before the call. An unknown key is an error, so a
// misspelt setting does not pass unnoticed.
void Content::LoadSettings() {
    const std::string source = (dir_ / "settings/settings.json").string();
    Json j = ParseContentJson(ReadFile("settings/settings.json"), source);
    if (!j.is_object()) throw ContentError(source + ": expected an object");
    settings_.raw = j;
    for (auto& [key, v] : j.items()) {
        std::string where = source + ": " + key;
        if (key == "frameRate") {
            if (!v.is_number_integer() || v.get<int>() < 1)
                throw ContentError(where + ": expected a positive whole number");
            settings_.frameRate = v.get<int>();
        } else if (key == "fixedTimestep") {
            if (!v.is_number() || v.get<float>() <= 0)
                throw ContentError(where + ": expected a positive number");
            settings_.fixedTimestep = v.get<float>();
        } else if (key == "gravity") {
            if (!v.is_array() || v.size() != 3) throw ContentError(where + ": expected 3 numbers");
            for (const auto& n : v) {
                if (!n.is_number()) throw ContentError(where + ": expected 3 numbers");
            }
            settings_.gravity = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
        } else if (key == "layers") {
            if (!v.is_object()) throw ContentError(where + ": expected {\"index\": \"name\"}");
            for (auto& [index, name] : v.items()) {
                // std::stoi throws when the key does not start with a number or is too large for
                // an int; i then stays -1 and the range check below reports it.
                int i = -1;
                try {
                    i = std::stoi(index);
                } catch (...) {
                }
                if (i < 0 || i > 31 || !name.is_string()) {
                    throw ContentError(where + ": " + index + ": expected 0..31 and a name");
                }
                settings_.layers[static_cast<size_t>(i)] = name.get<std::string>();
            }
        } else if (key == "ignoreCollisions") {
            // Pairs of layer names whose colliders never meet.
            if (!v.is_array()) throw ContentError(where + ": expected a list of layer-name pairs");
            for (const auto& pair : v) {
                if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() ||
                    !pair[1].is_string()) {
                    throw ContentError(where + ": expected [\"LayerA\", \"LayerB\"]");
                }
                int a = settings_.LayerIndex(pair[0].get<std::string>());
                int b = settings_.LayerIndex(pair[1].get<std::string>());
                if (a < 0 || b < 0) throw ContentError(where + ": unknown layer in " + pair.dump());
                // Both directions are cleared to keep the masks symmetric. For layers 8 and 9,
                // mask 8 loses bit 9 (value 512) and mask 9 loses bit 8 (value 256).
                settings_.collisionMask[static_cast<size_t>(a)] &= ~(1u << b);
                settings_.collisionMask[static_cast<size_t>(b)] &= ~(1u << a);
            }
        } else if (key == "levels") {
            if (!v.is_array()) throw ContentError(where + ": expected a list of level names");
            // The list in the file replaces the earlier one instead of adding to it.
            settings_.levels.clear();
            for (const auto& l : v) {
                if (!l.is_string()) throw ContentError(where + ": expected level names");
                settings_.levels.push_back(l.get<std::string>());
            }
        } else if (key == "testLevels") {
            // Levels that only tests and developers open; the game's own flow never loads them.
            if (!v.is_array()) throw ContentError(where + ": expected a list of level names");
            settings_.testLevels.clear();
            for (const auto& l : v) {
                if (!l.is_string()) throw ContentError(where + ": expected level names");
                settings_.testLevels.push_back(l.get<std::string>());
            }
        } else if (key == "input") {
            // This value and "services" are kept as raw JSON, with no check of their shape here.
            settings_.input = v;
        } else if (key == "services") {
            settings_.services = v;
        } else {
            throw ContentError(where + ": unknown setting");
        }
    }
    // Checked after the loop, since "levels" may be visited after "testLevels". A test level has
    // to be in both lists.
    for (const std::string& level : settings_.testLevels) {
        if (std::find(settings_.levels.begin(), settings_.levels.end(), level) ==
            settings_.levels.end())
            throw ContentError(source + ": testLevels: " + level + " is not one of the levels");
    }
}

// Maps prefab names to files without opening them. Subfolders are searched but are not part of the
// name, so a name must be unique across the whole tree.
void Content::IndexPrefabs() {
    std::error_code ec;
    fs::path root = dir_ / "prefabs";
    // Content without a prefabs folder is valid and simply has an empty index.
    if (!fs::is_directory(root, ec)) return;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        std::string file = it->path().filename().string();
        const std::string ext = ".prefab.json";
        // The name is what stands before the extension, and it must not be empty.
        // "Door.prefab.json" has 16 characters and the extension 12, so the comparison starts at 4
        // and the name is "Door".
        if (file.size() <= ext.size() ||
            file.compare(file.size() - ext.size(), ext.size(), ext) != 0)
            continue;
        std::string name = file.substr(0, file.size() - ext.size());
        // Stored relative to the content folder, because ReadFile puts that folder in front again.
        fs::path rel = fs::relative(it->path(), dir_);
        // emplace leaves an existing entry alone, so the file found first keeps the name and a
        // later one is only logged.
        if (!prefabFiles_.emplace(name, rel).second) {
            engine_.log().Error("two prefabs are named {}: {} and {}", name,
                                prefabFiles_[name].string(), rel.string());
        }
    }
}

// Tells only that a file was indexed; loading that prefab can still fail.
bool Content::HasPrefab(std::string_view name) const {
    return prefabFiles_.count(std::string(name)) != 0;
}

int Content::LevelIndex(std::string_view level) const {
    for (size_t i = 0; i < settings_.levels.size(); ++i) {
        if (settings_.levels[i] == level) return static_cast<int>(i);
    }
    return -1;
}

// Level "Town" is read from scenes/Town.scene.json. The name is not compared with the levels in
// the settings; a file that cannot be read throws.
LoadedScene Content::LoadScene(std::string_view level) {
    fs::path rel = fs::path("scenes") / (std::string(level) + ".scene.json");
    return LoadSceneText(ReadFile(rel), (dir_ / rel).string());
}

// Each call builds new objects, which the returned scene owns; none are cached. If anything
// throws, the builder's destructor releases what was built so far.
LoadedScene Content::LoadSceneText(std::string_view text, std::string_view source) {
    Json j = ParseContentJson(text, source);
    if (!j.is_object()) throw ContentError(std::string(source) + ": expected an object");
    LoadedScene out;
    SceneBuilder builder(*this, std::string(source));
    for (auto& [key, v] : j.items()) {
        if (key == "objects") {
            if (!v.is_array())
                throw ContentError(std::string(source) + ": objects: expected a list");
            for (const auto& desc : v)
                builder.Build(desc, nullptr, "");
        } else if (key == "render") {
            out.render.Load(v, source);
        } else if (key == "comment") {
        } else {
            throw ContentError(std::string(source) + ": unknown key \"" + key + "\"");
        }
    }
    // Must wait until all keys are handled, so that deferred lookups see every object of the
    // scene.
    builder.Finish();
    out.objects = std::move(builder.objects);
    return out;
}

// Returns the cached template itself, not a copy; code that wants an instance has to copy it, as
// Build does. The first request loads the file, later ones find it in prefabs_.
GameObject& Content::RequirePrefab(std::string_view name) {
    if (auto it = prefabs_.find(name); it != prefabs_.end()) return *it->second->objects.front();
    auto file = prefabFiles_.find(name);
    if (file == prefabFiles_.end()) throw ContentError(fmt::format("no prefab named \"{}\"", name));
    // Catches cycles. If A contains B and B contains A, the list holds A and B when A is requested
    // again, and the request throws instead of recursing without end.
    for (const auto& loading : loadingPrefabs_) {
        if (loading == name) throw ContentError(fmt::format("prefab \"{}\" contains itself", name));
    }
    loadingPrefabs_.emplace_back(name);
    // Removes the name on every way out, exceptions included. Otherwise a prefab that failed once
    // would be reported as containing itself on the next request.
    struct Pop {
        std::vector<std::string>& v;
        ~Pop() { v.pop_back(); }
    } pop{loadingPrefabs_};
    std::string source = (dir_ / file->second).string();
    Json j = ParseContentJson(ReadFile(file->second), source);
    SceneBuilder builder(*this, source);
    builder.Build(j, nullptr, "");
    builder.Finish();
    auto entry = std::make_unique<PrefabEntry>();
    entry->objects = std::move(builder.objects);
    GameObject& root = *entry->objects.front();
    // Stored only after Finish has succeeded, so a prefab that fails is not cached and is read
    // again next time. Moving the entry does not move the objects, so root stays valid.
    prefabs_.emplace(std::string(name), std::move(entry));
    return root;
}

// The form for callers that can go on without the prefab: a ContentError is logged and null
// returned. Other exceptions pass through.
GameObject* Content::Prefab(std::string_view name) {
    try {
        return &RequirePrefab(name);
    } catch (const ContentError& e) {
        engine_.log().Error("{}", e.what());
        return nullptr;
    }
}

std::optional<std::string> Content::LoadText(std::string_view name) {
    fs::path rel = fs::path("text") / (std::string(name) + ".txt");
    // Tested separately so that a missing text is reported by its resource name; a file that
    // exists but cannot be opened is reported by ReadFile's message.
    if (!Exists(rel)) {
        engine_.log().Error("no text resource named \"{}\"", name);
        return std::nullopt;
    }
    try {
        return ReadFile(rel);
    } catch (const ContentError& e) {
        engine_.log().Error("{}", e.what());
        return std::nullopt;
    }
}

// The type is erased, so the caller must cast back to the type that was stored, and one key must
// not stand for two types.
std::shared_ptr<void> Content::Cached(const std::string& key) const {
    auto it = cache_.find(key);
    return it == cache_.end() ? nullptr : it->second;
}

// Replaces an earlier entry under the same key; whoever still holds the old pointer keeps that
// object alive.
void Content::Store(const std::string& key, std::shared_ptr<void> value) {
    cache_[key] = std::move(value);
}

// --- references -------------------------------------------------------------------------------

namespace detail {
// Text that begins with "prefab:" names a prefab, and "prefab:Door" asks for "Door", loading it if
// needed. Anything else is a path among the objects being built, so it resolves only once its
// target exists.
GameObject* ResolveReference(const std::string& ref, LoadContext& ctx) {
    static constexpr std::string_view kPrefab = "prefab:";
    if (ref.rfind(kPrefab, 0) == 0) {
        try {
            return ctx.FindPrefab(std::string_view(ref).substr(kPrefab.size()));
        } catch (const ContentError& e) {
            ctx.Fail(e.what());
        }
    }
    GameObject* go = ctx.FindObject(ref);
    if (!go) ctx.Fail("dangling reference \"" + ref + "\"");
    return go;
}

// Writes the text form that ResolveReference reads. An object without a scene is taken as part of
// a prefab and written with the name of its topmost parent, so a reference to a prefab's child
// becomes one to its root. Null gives an empty text.
std::string ReferencePath(const GameObject* object) {
    if (!object) return {};
    if (!object->scene()) return "prefab:" + object->transform().root().gameObject().name;
    return object->path();
}
}  // namespace detail

void FieldCodec<Color>::Load(Color& v, const Json& j, LoadContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            // Reads two hex digits as 0..255 and scales them to 0..1. "#ff8000" gives 1, 128/255
            // (about 0.502) and 0, with alpha 1 because only the nine-character form carries
            // alpha. Text that is not hex makes std::stoi throw, which leads to the error below.
            auto hex = [&](size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f; };
            try {
                v = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
                return;
            } catch (...) {
            }
        }
        ctx.Fail("expected a colour \"#rrggbb\" or [r, g, b(, a)]");
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        ctx.Fail("expected a colour [r, g, b(, a)]");
    for (const auto& n : j) {
        if (!n.is_number()) ctx.Fail("expected a colour [r, g, b(, a)]");
    }
    // List values are used as they are, without clamping to 0..1; alpha is 1 when only three are
    // given.
    v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
         j.size() == 4 ? j[3].get<float>() : 1.0f};
}

}  // namespace sb
