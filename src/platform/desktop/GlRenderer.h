#pragma once
// Draws an engine's rendering state with OpenGL 3.3 (frame step 8).
//
// Per frame: the whole window is cleared to black, the game view (GameView: 640 × 960 pixels of
// the engine's screen) is fitted into it with bars left black, then every enabled camera of an
// active object in ascending depth draws into its viewport within the view (clear flags: solid
// colour or skybox → colour and depth, depth → depth only, nothing → no clear); it draws the
// enabled mesh renderers and line renderers of active objects whose layer is in its culling mask.
// Render queues below Shader::kTransparentQueue draw first (by queue, sorting order, then front to
// back), the rest after them (by queue, sorting order, then back to front). Last, the overlays
// (screen textures and screen texts) by their layer over the whole view.
//
// A text mesh draws with its font atlas as _MainTex; without a material it draws as white
// "UI/Text". Other renderers without a material draw nothing. Objects mirrored by a negative
// scale swap the front face. Lit programs use one fixed directional light (kLightDirection)
// plus the scene's ambient light.
//
// Steady state does no heap allocation: the per-frame lists keep their capacity, and meshes and
// textures are re-uploaded only when their versions change.
#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/core/Geometry.h"
#include "platform/core/Vector3.h"
#include "platform/desktop/GlProgramSet.h"
#include "platform/desktop/GpuMeshCache.h"
#include "platform/desktop/GpuTextureCache.h"

namespace sb {

class Camera;
class Engine;
class GameObject;
class LineRenderer;
class Log;
class Material;
class MeshRenderer;
class RenderSettings;
class ScreenText;
class ScreenTexture;
class Shader;

class GlRenderer {
public:
    // World direction toward the light of lit programs, and its colour.
    static constexpr Vector3 kLightDirection{-0.3f, 0.8f, -0.52f};
    static constexpr Vector3 kLightColor{0.8f, 0.8f, 0.8f};

    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Builds the programs and buffers; the GL context must be current. False (logged) on failure.
    bool Open(Log& log);
    // Frees every GL object; the GL context must still be current.
    void Close();
    // Draws one frame into the default framebuffer of `width` × `height` pixels (not presented),
    // the game view fitted into it.
    void Draw(Engine& engine, int width, int height);

    const GpuMeshCache& meshes() const { return meshes_; }
    const GpuTextureCache& textures() const { return textures_; }

private:
    struct MeshItem {
        const MeshRenderer* renderer;
        const GpuMeshCache::GpuMesh* mesh;
        GLuint atlas;  // text meshes: the font atlas; else 0
        glm::mat4 model;
        Vector3 center;  // world centre of the mesh's bounds
        int layer;
        bool mirrored;
    };
    struct LineItem {
        const LineRenderer* renderer;
        Vector3 center;  // world centre of the points' box
        int layer;
    };
    // One draw of one camera: a material slot of a mesh item, or a line item.
    struct DrawEntry {
        const Material* material;
        int meshItem;  // -1 for a line
        int lineItem;
        int queue;
        int sortingOrder;
        float depth;  // camera forward distance of the item's centre
        uint32_t sequence;
    };
    struct Overlay {
        const ScreenTexture* texture;
        const ScreenText* text;
        float layer;
        uint32_t sequence;
    };

    void Collect(Engine& engine);
    void CollectObject(const GameObject& object);
    void DrawCamera(Engine& engine, const Camera& camera, const Rect& gameView);
    void DrawEntryNow(Engine& engine, const DrawEntry& entry, const glm::mat4& view,
                      const glm::mat4& viewProjection, const Vector3& cameraPosition);
    // Builds the camera-facing strip of a line renderer into stream_; false when there is none.
    bool BuildLine(const LineRenderer& line, const Vector3& cameraPosition,
                   const Vector3& cameraRight);
    void DrawOverlays(const Rect& view);
    void StreamDraw(GLenum mode);
    void ApplyState(const Shader* shader, bool mirrored, bool forceNoCull);
    void SetFog(const GlProgram& program, const RenderSettings& fog, bool toBlack);

    GlProgramSet programs_;
    GpuMeshCache meshes_;
    GpuTextureCache textures_;
    GLuint streamArray_ = 0;
    GLuint streamBuffer_ = 0;
    bool open_ = false;

    std::vector<const Camera*> cameras_;
    std::vector<MeshItem> meshItems_;
    std::vector<LineItem> lineItems_;
    std::vector<DrawEntry> draws_;
    std::vector<Overlay> overlays_;
    std::vector<GpuMeshCache::Vertex> stream_;
    // Scratch for GetComponents.
    std::vector<MeshRenderer*> meshScratch_;
    std::vector<LineRenderer*> lineScratch_;
    std::vector<Camera*> cameraScratch_;
    std::vector<ScreenTexture*> textureScratch_;
    std::vector<ScreenText*> textScratch_;
    uint32_t sequence_ = 0;
};

}  // namespace sb
