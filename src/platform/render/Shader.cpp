/*
 * Answers by-name queries about a shader's declared properties, falling back to a fixed value for
 * names it does not declare.
 */
#include "platform/render/Shader.h"

#include <algorithm>

namespace sb {

bool Shader::HasProperty(std::string_view property) const {
    // The maps compare with std::less<>, so a string_view is looked up without building a string;
    // textures are a plain list and are searched linearly.
    return desc_.colors.contains(property) || desc_.floats.contains(property) ||
           desc_.vectors.contains(property) ||
           std::find(desc_.textures.begin(), desc_.textures.end(), property) !=
               desc_.textures.end();
}

Color Shader::DefaultColor(std::string_view property) const {
    auto it = desc_.colors.find(property);
    return it == desc_.colors.end() ? Color::white() : it->second;
}

float Shader::DefaultFloat(std::string_view property) const {
    auto it = desc_.floats.find(property);
    return it == desc_.floats.end() ? 0.0f : it->second;
}

Vector4 Shader::DefaultVector(std::string_view property) const {
    auto it = desc_.vectors.find(property);
    return it == desc_.vectors.end() ? Vector4{} : it->second;
}

}  // namespace sb
