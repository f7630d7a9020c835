#pragma once
// One linked GL program and the locations of the uniforms the renderer sets. Vertex attributes
// sit at fixed locations (see kPosition...) so every program reads the same vertex arrays.
#include <epoxy/gl.h>

#include <string>

namespace sb {

class GlProgram {
public:
    static constexpr GLuint kPosition = 0;
    static constexpr GLuint kNormal = 1;
    static constexpr GLuint kUv = 2;
    static constexpr GLuint kColor = 3;

    // Uniform locations; -1 where the program does not use one.
    struct Uniforms {
        GLint modelViewProjection = -1;  // mat4
        GLint model = -1;                // mat4, object to world
        GLint modelView = -1;            // mat4, object to camera (fog distance)
        GLint normalMatrix = -1;         // mat3, object to world for normals
        GLint color = -1;                // vec4 _Color
        GLint mainTex = -1;              // sampler2D, unit 0
        GLint mainTexST = -1;            // vec4: scale.xy, offset.zw
        GLint lightDirection = -1;       // vec3, world, toward the light
        GLint lightColor = -1;           // vec3
        GLint ambient = -1;              // vec3
        GLint fogMode = -1;              // int: 0 none, 1 linear, 2 exp, 3 exp²
        GLint fogColor = -1;             // vec3
        GLint fogParams = -1;            // vec3: start, end, density
        GLint cameraPosition = -1;       // vec3, world
        GLint rimPower = -1;             // float
        GLint uvScroll = -1;             // float, uv offset from time × speed
    };

    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; false with the driver's message in `error`.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
    // Deletes the program.
    void Reset();
    GLuint id() const { return id_; }
    const Uniforms& uniforms() const { return uniforms_; }

private:
    GLuint id_ = 0;
    Uniforms uniforms_;
};

}  // namespace sb
