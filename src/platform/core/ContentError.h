#pragma once
#include <stdexcept>
#include <string>

namespace sb {

// Raised by loaders of content files (scenes, prefabs, assets, settings). The message names the
// file and, where known, the object path and field, e.g.
// "content/scenes/RunScene.scene.json: /PlayerObject/Body: BoxCollider.size: expected 3 numbers".
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace sb
