/*
 * Draws a frame by first flattening the scene into lists and then replaying those lists once per
 * camera. Draw sweeps the GPU caches, lets Collect walk the object tree, clears the window, runs
 * DrawCamera for the cameras in depth order and ends with DrawOverlays. DrawCamera turns the
 * collected items into sorted draw entries, and DrawEntryNow sets program, state and uniforms for
 * one of them. Lines and overlays have no cached mesh: they write vertices into the shared
 * stream_, which StreamDraw uploads at once, so it must be drawn before it is refilled. Open must
 * succeed before Draw.
 */
#include "platform/desktop/GlRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/GameView.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ScreenText.h"
#include "platform/render/ScreenTexture.h"
#include "platform/render/Shader.h"
#include "platform/render/TextMesh.h"

namespace sb {

namespace {

// What a draw without a material (a bare text mesh) uses.
const Material& DefaultTextMaterial() {
    // One shared instance, because DrawEntryNow recognises a bare text mesh by comparing the
    // material's address with this one.
    static const Material material;
    return material;
}

GpuMeshCache::Vertex MakeVertex(const Vector3& p, const Vector3& n, float u, float v,
                                const Color32& c) {
    return {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {u, v}, {c.r, c.g, c.b, c.a}};
}

// GL reports location -1 for a uniform that is not active in the program, so the setters skip
// negative locations and callers need not know which program uses what.
void SetColor(GLint location, const Color& c) {
    if (location >= 0) glUniform4f(location, c.r, c.g, c.b, c.a);
}

void SetVec3(GLint location, const Vector3& v) {
    if (location >= 0) glUniform3f(location, v.x, v.y, v.z);
}

// GL_FALSE means no transpose: glm stores matrices by column, as GL expects.
void SetMat4(GLint location, const glm::mat4& m) {
    if (location >= 0) glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m));
}

// Placement of a texture's uvs: scale in xy, offset in zw.
void SetTextureTransform(GLint location, const Vector2& scale, const Vector2& offset) {
    if (location >= 0) glUniform4f(location, scale.x, scale.y, offset.x, offset.y);
}

}  // namespace

// Close makes GL calls if the renderer is still open, so the context must outlive this object or
// Close must have run earlier.
GlRenderer::~GlRenderer() {
    Close();
}

bool GlRenderer::Open(Log& log) {
    if (!programs_.Build(log)) return false;
    glGenVertexArrays(1, &streamArray_);
    glGenBuffers(1, &streamBuffer_);
    // The vertex array records which buffer is bound to GL_ARRAY_BUFFER when the attributes are
    // set up, so both binds must come before SetUpAttributes.
    glBindVertexArray(streamArray_);
    glBindBuffer(GL_ARRAY_BUFFER, streamBuffer_);
    GpuMeshCache::SetUpAttributes();
    glBindVertexArray(0);
    open_ = true;
    return true;
}

void GlRenderer::Close() {
    // Makes a repeated call do nothing, such as the destructor's call after an explicit Close.
    if (!open_) return;
    open_ = false;
    glDeleteBuffers(1, &streamBuffer_);
    glDeleteVertexArrays(1, &streamArray_);
    streamBuffer_ = streamArray_ = 0;
    meshes_.Clear();
    textures_.Clear();
    programs_.Clear();
}

// --- collecting ------------------------------------------------------------------------------

void GlRenderer::Collect(Engine& engine) {
    // The lists hold raw pointers into the scene and are rebuilt on each Draw, so they must not be
    // used after the scene changes. clear() keeps their capacity.
    cameras_.clear();
    meshItems_.clear();
    lineItems_.clear();
    overlays_.clear();
    sequence_ = 0;
    for (const GameObject* root : engine.scene().roots())
        CollectObject(*root);
    // By depth, scene order among equals: an insertion sort is stable and needs no buffer, and
    // there are only a few cameras.
    for (size_t i = 1; i < cameras_.size(); ++i) {
        const Camera* c = cameras_[i];
        size_t j = i;
        // The strict comparison keeps equal depths in scene order: depths 1, 0, 1 become 0, 1, 1
        // with the first 1 still ahead of the last.
        for (; j > 0 && cameras_[j - 1]->depth() > c->depth(); --j)
            cameras_[j] = cameras_[j - 1];
        cameras_[j] = c;
    }
}

void GlRenderer::CollectObject(const GameObject& object) {
    if (!object.activeInHierarchy()) return;  // its children are inactive too

    cameraScratch_.clear();
    object.GetComponents(cameraScratch_);
    for (const Camera* c : cameraScratch_) {
        if (c->enabled()) cameras_.push_back(c);
    }

    meshScratch_.clear();
    object.GetComponents(meshScratch_);
    for (const MeshRenderer* r : meshScratch_) {
        if (!r->enabled()) continue;
        // Points at the component's own shared_ptr, which avoids a reference count change per
        // object. It stays null when the object has neither a mesh filter nor a text mesh; a
        // filter wins if both exist.
        const std::shared_ptr<Mesh>* mesh = nullptr;
        GLuint atlas = 0;
        if (const auto* filter = object.GetComponent<MeshFilter>()) {
            mesh = &filter->mesh();
        } else if (const auto* text = object.GetComponent<TextMesh>()) {
            mesh = &text->mesh();
            atlas = textures_.Get(text->atlas());
        }
        if (!mesh) continue;
        const GpuMeshCache::GpuMesh* gpu = meshes_.Get(*mesh);
        // Leaves before the mesh's bounds are read below.
        if (!gpu) continue;
        glm::mat4 model = object.transform().localToWorldMatrix();
        glm::vec4 center = model * glm::vec4((*mesh)->bounds().center().glm(), 1.0f);
        // A negative determinant means an odd number of flipped axes. Scale (-1, 1, 1) gives -1
        // and reverses the winding; (-1, -1, 1) gives 1 and is just a half turn.
        bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
        meshItems_.push_back(
            {r, gpu, atlas, model, Vector3(center.x, center.y, center.z), object.layer, mirrored});
    }

    lineScratch_.clear();
    object.GetComponents(lineScratch_);
    for (const LineRenderer* l : lineScratch_) {
        // Also guards front() below, which needs at least one point.
        if (!l->enabled() || l->positionCount() < 2) continue;
        // LineRenderer::bounds() allocates; the box of the points is all the sort needs.
        Vector3 min = l->positions().front(), max = min;
        for (const Vector3& p : l->positions()) {
            min = Vector3::Min(min, p);
            max = Vector3::Max(max, p);
        }
        Vector3 center = (min + max) * 0.5f;
        // Moving just the centre is enough: an affine transform maps the middle of a box to the
        // middle of the transformed box.
        if (!l->useWorldSpace()) {
            glm::vec4 c = object.transform().localToWorldMatrix() * glm::vec4(center.glm(), 1.0f);
            center = Vector3(c.x, c.y, c.z);
        }
        lineItems_.push_back({l, center, object.layer});
    }

    textureScratch_.clear();
    object.GetComponents(textureScratch_);
    for (const ScreenTexture* t : textureScratch_) {
        // Textures and texts draw from the same counter, so on equal layers an object's textures
        // lie under its texts, and its children's overlays come above both.
        if (t->enabled()) overlays_.push_back({t, nullptr, t->layer(), sequence_++});
    }
    textScratch_.clear();
    object.GetComponents(textScratch_);
    for (const ScreenText* t : textScratch_) {
        if (t->enabled() && !t->text().empty()) {
            overlays_.push_back({nullptr, t, t->layer(), sequence_++});
        }
    }

    // The recursion must stay last. Children refill the same scratch vectors, which would break a
    // loop still running over them.
    for (const Transform* child : object.transform().children()) {
        CollectObject(child->gameObject());
    }
}

// --- drawing ---------------------------------------------------------------------------------

void GlRenderer::Draw(Engine& engine, int width, int height) {
    // Sweeping comes before Collect, which stores cached meshes and atlas ids in the frame's
    // items.
    meshes_.Sweep();
    textures_.Sweep();
    Collect(engine);

    // The bars around the game view stay black: the whole drawable is cleared first.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    // glClear obeys the depth and colour masks and the scissor. DrawOverlays ends with depth
    // writes off and the scissor on, so without these resets the next frame would keep old depth
    // and clear just part of the window.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glActiveTexture(GL_TEXTURE0);

    const Rect view = GameView::Fit(width, height);
    // Skips drawing when the view has no area; DrawCamera relies on this for its clamp ranges.
    if (view.width > 0 && view.height > 0) {
        for (const Camera* camera : cameras_)
            DrawCamera(engine, *camera, view);
        DrawOverlays(view);
    }

    // Unbinding keeps later GL calls from changing the last used vertex array by accident.
    glBindVertexArray(0);
    glUseProgram(0);
}

void GlRenderer::DrawCamera(Engine& engine, const Camera& camera, const Rect& gameView) {
    // The camera's rect is in game-view pixels; it draws into its part of the fitted view.
    const Rect r = camera.pixelRect();
    // Corners are converted and rounded, not the size, so cameras that share an edge meet without
    // a gap or overlap: an edge at 240.75 becomes 241 for both.
    const Vector2 lo = GameView::ToDrawable(gameView, {r.x, r.y});
    const Vector2 hi = GameView::ToDrawable(gameView, {r.xMax(), r.yMax()});
    const int vx0 = static_cast<int>(gameView.x), vy0 = static_cast<int>(gameView.y);
    const int vx1 = static_cast<int>(gameView.xMax()), vy1 = static_cast<int>(gameView.yMax());
    // Clamping keeps a camera rect that reaches outside the game view from drawing over the bars.
    int x0 = std::clamp(static_cast<int>(std::lround(lo.x)), vx0, vx1);
    int y0 = std::clamp(static_cast<int>(std::lround(lo.y)), vy0, vy1);
    int x1 = std::clamp(static_cast<int>(std::lround(hi.x)), vx0, vx1);
    int y1 = std::clamp(static_cast<int>(std::lround(hi.y)), vy0, vy1);
    // An empty area returns before the scissor is enabled, so no state has to be undone.
    if (x1 <= x0 || y1 <= y0) return;
    glViewport(x0, y0, x1 - x0, y1 - y0);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    // glClear ignores the viewport; the scissor is what confines a camera's clear to its own part.
    glEnable(GL_SCISSOR_TEST);
    // A transparent draw of the previous camera may have left depth writes off, and the depth
    // clear would then have no effect.
    glDepthMask(GL_TRUE);
    switch (camera.clearFlags()) {
        case CameraClearFlags::Skybox:  // no sky: the background colour stands in
        case CameraClearFlags::SolidColor: {
            Color c = camera.backgroundColor();
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }

    const glm::mat4 view = camera.worldToCameraMatrix();
    const glm::mat4 viewProjection = camera.projectionMatrix() * view;
    const Transform& ct = camera.transform();
    const Vector3 cameraPosition = ct.position();
    const Vector3 cameraRight = ct.rotation() * Vector3::right();
    // View-space z grows away from the camera here, matching vDepth in the shaders, so a larger
    // value means farther.
    auto depthOf = [&view](const Vector3& p) { return (view * glm::vec4(p.glm(), 1.0f)).z; };

    // Entries refer to items by index, with -1 marking the kind that does not apply. The local
    // sequence restarts per camera and is separate from sequence_, which numbers overlays.
    draws_.clear();
    uint32_t sequence = 0;
    for (size_t i = 0; i < meshItems_.size(); ++i) {
        const MeshItem& item = meshItems_[i];
        if (!camera.DrawsLayer(item.layer)) continue;
        const float depth = depthOf(item.center);
        const size_t slots = item.renderer->materialCount();
        // With no slots a text mesh gets one entry with the shared material, while a plain mesh
        // gets none because the loop below does not run.
        if (slots == 0 && item.atlas) {
            const Material& m = DefaultTextMaterial();
            draws_.push_back({&m, static_cast<int>(i), -1, Shader::kOverlayQueue,
                              item.renderer->sortingOrder(), depth, sequence++});
        }
        // Each filled slot draws the whole mesh again, so two materials are layered on the same
        // triangles.
        for (size_t s = 0; s < slots; ++s) {
            const Material* m = item.renderer->drawMaterial(s);
            if (!m) continue;
            draws_.push_back({m, static_cast<int>(i), -1, m->renderQueue(),
                              item.renderer->sortingOrder(), depth, sequence++});
        }
    }
    for (size_t i = 0; i < lineItems_.size(); ++i) {
        const LineItem& item = lineItems_[i];
        if (!camera.DrawsLayer(item.layer)) continue;
        const Material* m = item.renderer->drawMaterial(0);
        if (!m) continue;
        draws_.push_back({m, -1, static_cast<int>(i), m->renderQueue(),
                          item.renderer->sortingOrder(), depthOf(item.center), sequence++});
    }
    // Two opaque items at depths 5 and 12 draw nearest first, so the depth test can reject hidden
    // pixels; two transparent ones draw 12 first, so the nearer blends over it. std::sort is not
    // stable, so sequence settles ties and keeps the order from flickering between frames.
    std::sort(draws_.begin(), draws_.end(), [](const DrawEntry& a, const DrawEntry& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.depth != b.depth) {
            return a.queue >= Shader::kTransparentQueue ? a.depth > b.depth : a.depth < b.depth;
        }
        return a.sequence < b.sequence;
    });

    for (const DrawEntry& e : draws_) {
        // A line's strip is built right before its draw because the lines share stream_, and it
        // depends on this camera's position.
        if (e.lineItem >= 0 &&
            !BuildLine(*lineItems_[e.lineItem].renderer, cameraPosition, cameraRight)) {
            continue;
        }
        DrawEntryNow(engine, e, view, viewProjection, cameraPosition);
    }
    glDisable(GL_SCISSOR_TEST);
}

// Sets the full state for a draw, relying on nothing left by the one before. A null shader means
// opaque, depth tested and written, with back faces culled.
void GlRenderer::ApplyState(const Shader* shader, bool mirrored, bool forceNoCull) {
    const BlendMode blend = shader ? shader->blend() : BlendMode::Opaque;
    switch (blend) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            break;
        case BlendMode::AlphaBlend:
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
    }
    glEnable(GL_DEPTH_TEST);
    // Turning the depth test off would also stop depth writes, so "no test" is GL_ALWAYS with the
    // test enabled. GL_LEQUAL lets a second material pass on the depth its first one wrote.
    glDepthFunc(!shader || shader->zTest() ? GL_LEQUAL : GL_ALWAYS);
    glDepthMask(!shader || shader->zWrite() ? GL_TRUE : GL_FALSE);
    const CullMode cull = forceNoCull ? CullMode::Off : shader ? shader->cull() : CullMode::Back;
    if (cull == CullMode::Off) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(cull == CullMode::Back ? GL_BACK : GL_FRONT);
    }
    // Front faces run clockwise on screen (see Mesh.h); a mirroring transform reverses that.
    glFrontFace(mirrored ? GL_CCW : GL_CW);
}

void GlRenderer::SetFog(const GlProgram& program, const RenderSettings& fog, bool toBlack) {
    const GlProgram::Uniforms& u = program.uniforms();
    // The enum's number goes straight into the shader, which compares it with 1, 2 and 3; 0
    // matches none and gives clear air.
    if (u.fogMode >= 0) glUniform1i(u.fogMode, fog.fog ? static_cast<int>(fog.fogMode) : 0);
    // Additive colour fades to nothing in fog rather than to the fog colour.
    const Color c = toBlack ? Color::black() : fog.fogColor;
    if (u.fogColor >= 0) glUniform3f(u.fogColor, c.r, c.g, c.b);
    if (u.fogParams >= 0) {
        // The order is fixed by FogFactor: start in x, end in y, density in z.
        glUniform3f(u.fogParams, fog.fogStartDistance, fog.fogEndDistance, fog.fogDensity);
    }
}

void GlRenderer::DrawEntryNow(Engine& engine, const DrawEntry& e, const glm::mat4& view,
                              const glm::mat4& viewProjection, const Vector3& cameraPosition) {
    const Material& material = *e.material;
    const Shader* shader = material.shader().get();
    const bool bareText = &material == &DefaultTextMaterial();
    const GlProgramSet::Family family =
        bareText ? GlProgramSet::Family::Text : GlProgramSet::FamilyFor(material.shaderName());
    const GlProgram& program = programs_.Get(family);
    const GlProgram::Uniforms& u = program.uniforms();
    // The program must be current before the uniform calls below, which write to whichever program
    // is in use.
    glUseProgram(program.id());

    const MeshItem* item = e.meshItem >= 0 ? &meshItems_[e.meshItem] : nullptr;
    // A line has no item; BuildLine has already put its points in world space, so the model matrix
    // is the identity.
    const glm::mat4 model = item ? item->model : glm::mat4(1.0f);
    // Bare text is tested against depth but does not write it, so the transparent parts of its
    // glyph quads cannot hide what is drawn later.
    if (bareText) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
    } else {
        // Lines are drawn without culling because the winding of their strip depends on how they
        // run across the view.
        ApplyState(shader, item && item->mirrored, item == nullptr);
    }

    SetMat4(u.modelViewProjection, viewProjection * model);
    SetMat4(u.model, model);
    SetMat4(u.modelView, view * model);
    if (u.normalMatrix >= 0) {
        // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1,
        // 1) a normal's x is halved, not doubled. Its length is restored in the shader.
        glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
    }
    Color tint = material.color();
    if (shader && !shader->opacityFloat().empty()) {
        // Opacity multiplies the tint's alpha: alpha 0.5 with opacity 0.5 gives 0.25, and an
        // opacity of 1.5 counts as 1.
        tint.a *= std::clamp(material.GetFloat(shader->opacityFloat()), 0.0f, 1.0f);
    }
    SetColor(u.color, tint);
    GLuint texture = 0;
    // The atlas replaces the material's texture, and the material's scale and offset are ignored,
    // as they would shift the uvs off their glyphs.
    if (item && item->atlas) {
        texture = item->atlas;
        SetTextureTransform(u.mainTexST, Vector2::one(), Vector2::zero());
    } else {
        texture = textures_.Get(material.mainTexture());
        SetTextureTransform(u.mainTexST, material.mainTextureScale(), material.mainTextureOffset());
    }
    glBindTexture(GL_TEXTURE_2D, texture);

    const RenderSettings& settings = engine.renderSettings();
    SetFog(program, settings, shader && shader->blend() == BlendMode::Additive);
    if (family == GlProgramSet::Family::Lit) {
        // The constant is not exactly unit length (0.09 + 0.64 + 0.2704 = 1.0004), and the shader
        // relies on a unit vector.
        SetVec3(u.lightDirection, kLightDirection.normalized());
        SetVec3(u.lightColor, kLightColor);
        const Color a = settings.ambientLight;
        SetVec3(u.ambient, Vector3(a.r, a.g, a.b));
    }
    if (u.uvScroll >= 0) {
        float scroll = 0.0f;
        if (family == GlProgramSet::Family::Shield) {
            // The wrap is done in double before the cast. At 100000.25 seconds and speed 1 this
            // gives 0.25, while a float of that size moves in steps of 1/128 and the scroll would
            // grow jerky. A negative speed gives a negative fraction.
            scroll = static_cast<float>(
                std::fmod(engine.time().timeAsDouble() * material.GetFloat("_Speed"), 1.0));
        }
        glUniform1f(u.uvScroll, scroll);
    }
    if (u.rimPower >= 0) glUniform1f(u.rimPower, material.GetFloat("_RimPower"));
    SetVec3(u.cameraPosition, cameraPosition);

    if (item) {
        // The vertex array also holds the index buffer binding, so the null pointer means offset 0
        // in that buffer.
        glBindVertexArray(item->mesh->vertexArray);
        glDrawElements(GL_TRIANGLES, item->mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    } else {
        StreamDraw(GL_TRIANGLE_STRIP);
    }
}

// Lays two vertices per point, half a width to either side along a direction perpendicular to both
// the line and the view. Consecutive pairs form a triangle strip.
bool GlRenderer::BuildLine(const LineRenderer& line, const Vector3& cameraPosition,
                           const Vector3& cameraRight) {
    const std::vector<Vector3>& points = line.positions();
    const size_t n = points.size();
    if (n < 2) return false;
    const glm::mat4 toWorld =
        line.useWorldSpace() ? glm::mat4(1.0f) : line.transform().localToWorldMatrix();
    auto world = [&](size_t i) {
        glm::vec4 p = toWorld * glm::vec4(points[i].glm(), 1.0f);
        return Vector3(p.x, p.y, p.z);
    };
    // Width and colour run with the distance along the line.
    float total = 0.0f;
    // A first pass is needed because each fraction depends on the full length. Points at 0, 1 and
    // 4 give fractions 0, 0.25 and 1, so a width from 2 to 4 is 2.5 at the middle point.
    for (size_t i = 1; i < n; ++i)
        total += (world(i) - world(i - 1)).magnitude();

    stream_.clear();
    float along = 0.0f;
    Vector3 previous = world(0);
    for (size_t i = 0; i < n; ++i) {
        const Vector3 p = world(i);
        if (i > 0) along += (p - previous).magnitude();
        previous = p;
        // When the points coincide the length is 0 and the fraction falls back to the index; n is
        // at least 2, so the divisor is not zero.
        const float t = total > 0.0f ? along / total : static_cast<float>(i) / (n - 1);
        // Inner points use the direction between their two neighbours, which smooths corners; the
        // end points use their single segment.
        const Vector3 tangent = world(std::min(i + 1, n - 1)) - world(i > 0 ? i - 1 : 0);
        const Vector3 toCamera = cameraPosition - p;
        Vector3 side = Vector3::Cross(tangent, toCamera);
        // The cross product vanishes when the line points at the camera or the neighbours
        // coincide. Normalizing it would be meaningless, so the strip widens along the camera's
        // right axis.
        side = side.sqrMagnitude() > 1e-12f ? side.normalized() : cameraRight;
        const float halfWidth =
            0.5f * (line.startWidth() + (line.endWidth() - line.startWidth()) * t);
        const Color32 c = Color32::FromColor(Color::Lerp(line.startColor(), line.endColor(), t));
        const Vector3 normal =
            toCamera.sqrMagnitude() > 1e-12f ? toCamera.normalized() : Vector3::back();
        stream_.push_back(MakeVertex(p - side * halfWidth, normal, t, 0.0f, c));
        stream_.push_back(MakeVertex(p + side * halfWidth, normal, t, 1.0f, c));
    }
    return true;
}

// Draws what is in stream_ with the program, uniforms and state the caller has set.
void GlRenderer::StreamDraw(GLenum mode) {
    glBindVertexArray(streamArray_);
    // The array buffer binding is not restored by binding the vertex array, so glBufferData needs
    // this bind to reach the right buffer. Respecifying the whole store lets the driver supply
    // fresh memory while earlier draws still read the old.
    glBindBuffer(GL_ARRAY_BUFFER, streamBuffer_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(stream_.size() * sizeof(GpuMeshCache::Vertex)),
                 stream_.data(), GL_STREAM_DRAW);
    glDrawArrays(mode, 0, static_cast<GLsizei>(stream_.size()));
}

void GlRenderer::DrawOverlays(const Rect& view) {
    if (overlays_.empty()) return;
    std::sort(overlays_.begin(), overlays_.end(), [](const Overlay& a, const Overlay& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        return a.sequence < b.sequence;
    });
    // Overlays are placed in game-view pixels and scaled with the view.
    glViewport(static_cast<int>(view.x), static_cast<int>(view.y), static_cast<int>(view.width),
               static_cast<int>(view.height));
    glScissor(static_cast<int>(view.x), static_cast<int>(view.y), static_cast<int>(view.width),
              static_cast<int>(view.height));
    glEnable(GL_SCISSOR_TEST);
    // Overlays ignore scene depth; their order comes from the sort alone.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    constexpr int width = GameView::kWidth, height = GameView::kHeight;
    // Puts the origin at the bottom left with y up. The quads lie at z = 0, inside the -1 to 1
    // range.
    const glm::mat4 pixels =
        glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    const Vector3 normal = Vector3::back();
    const Color32 white(255, 255, 255, 255);
    // Appends one rectangle as the triangles a-b-c and a-c-d. Corners are repeated because
    // StreamDraw uses no index buffer. Vertices are white since the colour comes from the uniform.
    auto quad = [&](const Vector2& min, const Vector2& max, const Vector2& uvMin,
                    const Vector2& uvMax) {
        const Vector3 a(min.x, min.y, 0), b(min.x, max.y, 0), c(max.x, max.y, 0),
            d(max.x, min.y, 0);
        stream_.push_back(MakeVertex(a, normal, uvMin.x, uvMin.y, white));
        stream_.push_back(MakeVertex(b, normal, uvMin.x, uvMax.y, white));
        stream_.push_back(MakeVertex(c, normal, uvMax.x, uvMax.y, white));
        stream_.push_back(MakeVertex(a, normal, uvMin.x, uvMin.y, white));
        stream_.push_back(MakeVertex(c, normal, uvMax.x, uvMax.y, white));
        stream_.push_back(MakeVertex(d, normal, uvMax.x, uvMin.y, white));
    };

    for (const Overlay& o : overlays_) {
        const GlProgram& program =
            programs_.Get(o.text ? GlProgramSet::Family::Text : GlProgramSet::Family::Unlit);
        const GlProgram::Uniforms& u = program.uniforms();
        glUseProgram(program.id());
        SetMat4(u.modelViewProjection, pixels);
        SetMat4(u.model, glm::mat4(1.0f));
        SetMat4(u.modelView, glm::mat4(1.0f));
        SetTextureTransform(u.mainTexST, Vector2::one(), Vector2::zero());
        // Uniform values stay with a program between draws, so the fog mode left by the scene must
        // be reset or overlays would be fogged. The scroll is reset likewise.
        if (u.fogMode >= 0) glUniform1i(u.fogMode, 0);
        if (u.uvScroll >= 0) glUniform1f(u.uvScroll, 0.0f);
        stream_.clear();
        if (o.texture) {
            const Rect r = o.texture->ScreenRect(width, height);
            SetColor(u.color, o.texture->color());
            glBindTexture(GL_TEXTURE_2D, textures_.Get(o.texture->texture()));
            quad({r.x, r.y}, {r.xMax(), r.yMax()}, Vector2::zero(), Vector2::one());
        } else {
            const Vector2 origin = o.text->ScreenOrigin(width, height);
            SetColor(u.color, o.text->color());
            glBindTexture(GL_TEXTURE_2D, textures_.Get(o.text->atlas()));
            // The layout's quads are relative to the text's origin. They are gathered into one
            // stream, so a whole text costs one draw call.
            for (const Font::Quad& q : o.text->layout().quads) {
                quad(origin + q.min, origin + q.max, q.uvMin, q.uvMax);
            }
        }
        // A text whose layout has no quads leaves the stream empty.
        if (!stream_.empty()) StreamDraw(GL_TRIANGLES);
    }
}

}  // namespace sb
