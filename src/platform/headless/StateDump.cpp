/*
 * Captures the engine's clock, preferences and scene as one JSON value and writes it to disk.
 * Write calls Build, which calls DumpObject for each object the scene visits. The text is complete
 * before a file is opened, so an exception while building leaves the disk untouched.
 */
#include "platform/headless/StateDump.h"

#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <system_error>
#include <variant>

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/prefs/Prefs.h"

namespace sb {

Json StateDump::DumpObject(const GameObject& object) {
    Json o = Json::object();
    o["path"] = object.path();
    o["active"] = object.activeSelf();
    o["activeInHierarchy"] = object.activeInHierarchy();
    o["tag"] = object.tag;
    o["layer"] = object.layer;
    o["position"] = FieldCodec<Vector3>::Save(object.transform().position());
    o["euler"] = FieldCodec<Vector3>::Save(object.transform().eulerAngles());
    Json components = Json::object();
    std::map<std::string, int> seen;
    for (const auto& c : object.components()) {
        const TypeInfo& type = c->type();
        // Counts the components of this type met so far on the object. Three of type "T" get the
        // keys "T", "T#2" and "T#3"; without the suffix a later one would overwrite the earlier.
        int n = ++seen[type.name()];
        std::string key = n == 1 ? type.name() : fmt::format("{}#{}", type.name(), n);
        Json fields = Json::object();
        for (const FieldInfo* f : type.fields())
            fields[f->name] = f->save(*c);
        components[key] = std::move(fields);
    }
    o["components"] = std::move(components);
    return o;
}

Json StateDump::Build(Engine& engine) {
    const Time& time = engine.time();
    Json dump = Json::object();
    dump["time"] = time.timeAsDouble();
    dump["realtime"] = time.realtimeAsDouble();
    dump["frame"] = time.frameCount();
    dump["level"] = engine.scene().loadedLevelName();
    dump["timeScale"] = time.timeScale();

    // Keys() is sorted and unique: appended without the ordered object's linear lookup.
    Json prefs = Json::object();
    // Refers to the storage inside `prefs`, so the appends have to be done before `prefs` is moved
    // into the dump. Appending skips the duplicate check and relies on the keys being unique.
    auto& entries = prefs.get_ref<Json::object_t&>();
    for (const std::string& key : engine.prefs().Keys()) {
        if (auto value = engine.prefs().GetValue(key)) {
            entries.emplace_back(key, std::visit([](const auto& v) { return Json(v); }, *value));
        }
    }
    dump["prefs"] = std::move(prefs);

    Json objects = Json::array();
    engine.scene().ForEachObject([&](GameObject& o) { objects.push_back(DumpObject(o)); });
    dump["objects"] = std::move(objects);
    return dump;
}

void StateDump::Write(Engine& engine, const std::filesystem::path& file) {
    // With `replace`, bytes that are not valid UTF-8 come out as the replacement character; the
    // default handler would throw and lose the whole dump.
    std::string text = Build(engine).dump(2, ' ', false, Json::error_handler_t::replace);
    text += '\n';
    std::filesystem::path tmp = file;
    // Appended to the full name, so the temporary file sits in the target's folder and the rename
    // stays within one directory.
    tmp += ".tmp";
    auto fail = [&](const char* what) {
        throw std::runtime_error(fmt::format("cannot write the dump {}: {}", file.string(), what));
    };
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) fail("cannot create the file");
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // `ok` stands last so that the flush and the close run even after a failed write; the other
    // way round, && would skip fclose and leak the handle. Buffered data may fail to reach the
    // disk only at these calls, so their results count too.
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        std::remove(tmp.c_str());
        fail("write failed");
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        std::remove(tmp.c_str());
        fail(ec.message().c_str());
    }
}

}  // namespace sb
