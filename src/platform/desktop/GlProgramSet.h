#pragma once
// The renderer's GL programs, one per shader family (see ShaderLibrary.h): a material's shader
// name picks its family by the part before the '/'.
//
// Every program draws _MainTex (white when none) × _Color × vertex colour, with _MainTex's
// scale and offset applied to the mesh uvs. Unlit and lit apply the scene's fog by the distance
// along the camera's forward axis; lit adds one fixed directional light to the scene's ambient
// light; text takes only the atlas's alpha (glyph coverage); shield glows at grazing angles
// (rim^_RimPower) and scrolls _MainTex by time × _Speed.
#include <array>
#include <string>
#include <string_view>

#include "platform/desktop/GlProgram.h"

namespace sb {

class Log;

class GlProgramSet {
public:
    enum class Family { Unlit = 0, Lit, Text, Shield };
    static constexpr int kFamilyCount = 4;

    static Family FamilyFor(std::string_view shaderName);

    // Compiles and links every program; false (with the driver's message logged) if one fails.
    bool Build(Log& log);
    // Deletes every program.
    void Clear();
    const GlProgram& Get(Family family) const { return programs_[static_cast<int>(family)]; }

private:
    std::array<GlProgram, kFamilyCount> programs_;
};

}  // namespace sb
