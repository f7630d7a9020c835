/*
 * Compiles two shaders, links them with fixed attribute locations and looks up the uniforms. The
 * program held before is replaced only once the new one has linked, so a failed Build keeps the
 * old one usable. All of it, the destructor included, needs the GL context to be current.
 */
#include "platform/desktop/GlProgram.h"

#include <vector>

namespace sb {

namespace {

GLuint Compile(GLenum stage, const char* source, std::string& error) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so that log.data() is a terminated string even when the driver has
    // no message.
    std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1));
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + log.data();
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GlProgram::~GlProgram() {
    Reset();
}

void GlProgram::Reset() {
    if (id_ != 0) glDeleteProgram(id_);
    id_ = 0;
    // Back to -1 throughout, as the old locations mean nothing without their program.
    uniforms_ = {};
}

bool GlProgram::Build(const char* vertexSource, const char* fragmentSource, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (vs == 0) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (fs == 0) {
        glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Attribute bindings take effect at link time, so they have to come before glLinkProgram.
    glBindAttribLocation(program, kPosition, "aPosition");
    glBindAttribLocation(program, kNormal, "aNormal");
    glBindAttribLocation(program, kUv, "aUv");
    glBindAttribLocation(program, kColor, "aColor");
    glLinkProgram(program);
    // While attached, the shaders are only marked for deletion; they go away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1));
        glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string("link: ") + log.data();
        glDeleteProgram(program);
        return false;
    }
    if (id_ != 0) glDeleteProgram(id_);
    id_ = program;

    // Gives -1 for a name that is absent or was optimised out, and GL ignores glUniform calls on
    // location -1.
    auto at = [program](const char* name) { return glGetUniformLocation(program, name); };
    uniforms_.modelViewProjection = at("uModelViewProjection");
    uniforms_.model = at("uModel");
    uniforms_.modelView = at("uModelView");
    uniforms_.normalMatrix = at("uNormalMatrix");
    uniforms_.color = at("uColor");
    uniforms_.mainTex = at("uMainTex");
    uniforms_.mainTexST = at("uMainTexST");
    uniforms_.lightDirection = at("uLightDirection");
    uniforms_.lightColor = at("uLightColor");
    uniforms_.ambient = at("uAmbient");
    uniforms_.fogMode = at("uFogMode");
    uniforms_.fogColor = at("uFogColor");
    uniforms_.fogParams = at("uFogParams");
    uniforms_.cameraPosition = at("uCameraPosition");
    uniforms_.rimPower = at("uRimPower");
    uniforms_.uvScroll = at("uUvScroll");
    // glUniform1i acts on the program in use. The sampler's unit is stored in the program, so
    // setting it once per link is enough.
    glUseProgram(id_);
    if (uniforms_.mainTex >= 0) glUniform1i(uniforms_.mainTex, 0);
    glUseProgram(0);
    return true;
}

}  // namespace sb
