#pragma once
// A sagging chain from its own post to one neighbouring post, drawn as a line that it adds to
// its post at start (width 0.17) and optionally laid with segment copies under the post's child
// SegmentParentChild. A ChainLinkProbe on the post finds the neighbour and writes `endPoint`; a
// chain still unlinked 1.3 s after its start removes itself (the post and its hidden line stay).
// Once the director's junction window has been seen open, the chain stops changing for good.
//
// States: 0 idle, 1 measure, 2 count, 3 shape, 4 draw, 5 place segments. Scene data starts a
// chain with 1. Positions are world positions; spans are squared world units; time is game time.
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"

namespace sb {

class LineRenderer;
class Material;
class RunDirector;

class SegmentChain : public Behaviour {
public:
    static constexpr float kLinkWait = 1.3f;    // seconds for a probe to link the chain
    static constexpr float kLineWidth = 0.17f;  // world units, both ends
    static constexpr int kBaseVertexCount = 12;
    static constexpr int kCountStep = 150;        // squared span per two extra vertices
    static constexpr int kCountLimit = 350;       // counting goes on above this
    static constexpr float kMinMidHeight = 2.0f;  // the sag's reference height
    static constexpr float kSegmentDrop = 0.37f;  // segments hang this far below the line

    Handle<Transform> startPoint;            // own transform, set at start
    Handle<Transform> endPoint;              // the post the chain runs to; written by a probe
    Handle<Transform> directorTransform;     // DirectorObject's, set at start
    std::shared_ptr<Material> lineMaterial;  // scene data
    Handle<LineRenderer> line;               // added at start
    Handle<Transform> segmentPrefab;         // scene data: one chain segment
    Vector3 startPos;
    Vector3 endPos;
    Vector3 step;   // from one vertex to the next
    int state = 0;  // scene data: 1 starts the chain
    float sqrSpan = 0.0f;
    int spanCounter = 0;
    int vertexCount = 4;
    Vector3 midPoint;  // its height raised to 2 when below 2 in magnitude
    float sagFalloff = 0.0f;
    bool linked = false;
    float sagDepth = 0.0f;       // at the midpoint, as a share of the midpoint's height
    bool placeSegments = false;  // scene data
    bool stopped = false;        // for good once the junction window was seen open
    bool sway = false;           // scene data: redraw swaying every frame

    // Per-frame message.
    void ChainUpdate();
    // Start message.
    Routine BeginSegmentChain();

    // The sag offset s (negative: downward, before scaling by the midpoint's height) of a point.
    float SagAt(const Vector3& p) const;

private:
    Routine BeginSegmentChainRoutine();
    RunDirector* Director() const;
    void Measure();
    // False when the count needs another frame.
    bool Count();
    void Shape();
    void Draw();
    void PlaceSegments();
};

}  // namespace sb
