#pragma once
// The state dump of a run (`--dump FILE`): one JSON object
//
//   {"time": game seconds, "realtime": real seconds, "frame": frames run, "level": name,
//    "timeScale": scale,
//    "prefs": {"Key": value, ...}                      every key, sorted; ints and floats as
//                                                      numbers, strings as strings
//    "objects": [                                      every object, depth first in hierarchy
//      {"path": "/Root/Child", "active": activeSelf, "activeInHierarchy": bool, "tag": "...",
//       "layer": int, "position": [x, y, z], "euler": [x, y, z] (world, degrees),
//       "components": {"Type": {"field": value, ...}, "Type#2": {...}}}, ...]}
//
// Component fields are every registered field of the type, base types' first, written by the
// field codecs (handles as their object's path or null). A second component of one type on an
// object is keyed "Type#2", a third "Type#3", and so on.
#include <filesystem>

#include "platform/core/Json.h"

namespace sb {

class Engine;
class GameObject;

class StateDump {
public:
    static Json Build(Engine& engine);
    static Json DumpObject(const GameObject& object);
    // Writes Build() to `<file>.tmp` and renames it over `file`, so a reader never sees half a
    // dump. Throws std::runtime_error naming the file when it cannot be written.
    static void Write(Engine& engine, const std::filesystem::path& file);
};

}  // namespace sb
