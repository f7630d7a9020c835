/*
 * Builds a mesh of textured quads from a string through three kept stages: font, layout, then
 * mesh. Each stage pulls the one before it when it has to be rebuilt, so asking for mesh() is
 * enough to bring everything up to date. Setters do no building; they drop or mark stale the
 * stages that depend on the changed value and bump the version.
 */
#include "platform/render/TextMesh.h"

#include <vector>

#include "platform/core/Mathf.h"
#include "platform/core/TypeRegistry.h"

namespace sb {

// Layout, mesh and version are left out, so the copy starts with both stages stale and version 0.
// Sharing the mesh pointer would let one component's rebuild overwrite the other's glyphs.
TextMesh::TextMesh(const TextMesh& o)
    : Component(o),
      text_(o.text_),
      fontName_(o.fontName_),
      fontSize_(o.fontSize_),
      characterSize_(o.characterSize_),
      lineSpacing_(o.lineSpacing_),
      anchor_(o.anchor_),
      alignment_(o.alignment_),
      color_(o.color_),
      // Baked once on the original (a prefab template, say) and shared by all its copies.
      font_(o.font()) {}

void TextMesh::Changed(bool relayout) {
    ++version_;
    if (relayout) layoutValid_ = false;
    // The mesh goes stale on every change, since it holds both the glyph positions and the colour.
    meshValid_ = false;
}

void TextMesh::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    Changed(true);
}

void TextMesh::setFontName(std::string name) {
    if (name == fontName_) return;
    fontName_ = std::move(name);
    // Drops only this component's reference; copies that share the font keep using it.
    font_.reset();
    Changed(true);
}

void TextMesh::setFontSize(int size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    font_.reset();
    Changed(true);
}

void TextMesh::setCharacterSize(float size) {
    if (size == characterSize_) return;
    characterSize_ = size;
    // Character size scales the layout and plays no part in loading the font, so the baked font is
    // kept.
    Changed(true);
}

void TextMesh::setLineSpacing(float spacing) {
    if (spacing == lineSpacing_) return;
    lineSpacing_ = spacing;
    Changed(true);
}

void TextMesh::setAnchor(TextAnchor anchor) {
    if (anchor == anchor_) return;
    anchor_ = anchor;
    Changed(true);
}

void TextMesh::setAlignment(TextAlignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    Changed(true);
}

void TextMesh::setColor(const Color& color) {
    if (color == color_) return;
    color_ = color;
    // Colour does not move glyphs, so the layout survives, but it is written into each vertex and
    // the mesh has to be refilled.
    Changed(false);
}

const std::shared_ptr<Font>& TextMesh::font() const {
    if (!font_) {
        // A size of 0 becomes 32 and a size of -3 becomes 1; fontSize_ keeps the value as set.
        int size =
            fontSize_ == 0 ? kDefaultFontSize : Mathf::Clamp(fontSize_, 1, Font::kMaxPixelSize);
        font_ = Font::Load(Font::PathForName(fontName_), size, log());
    }
    return font_;
}

const Font::TextLayout& TextMesh::layout() const {
    if (!layoutValid_) {
        // The font's pixel size spans its ascender to its descender, so local units per pixel
        // size is exactly our line height.
        layout_ = font()->Layout(text_, characterSize_, lineSpacing_, anchor_, alignment_);
        layoutValid_ = true;
    }
    return layout_;
}

const std::shared_ptr<Mesh>& TextMesh::mesh() const {
    // The Mesh object is created once and refilled in place, so a pointer taken earlier sees the
    // new glyphs after the next rebuild.
    if (!mesh_) mesh_ = std::make_shared<Mesh>("TextMesh");
    if (meshValid_) return mesh_;
    const Font::TextLayout& l = layout();
    // Each quad takes 4 vertices and 6 indices, so 3 quads make 12 vertices and 18 indices. With
    // no quads, empty arrays are still set below, which replaces the glyphs of the previous text.
    const size_t n = l.quads.size();
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals(n * 4, Vector3::back());
    std::vector<Vector2> uvs;
    std::vector<Color32> colors(n * 4, Color32::FromColor(color_));
    std::vector<uint32_t> triangles;
    vertices.reserve(n * 4);
    uvs.reserve(n * 4);
    triangles.reserve(n * 6);
    for (const Font::Quad& q : l.quads) {
        // Taken before this quad's vertices are appended, so it is the index of its first corner.
        // The second quad has base 4 and indices 4, 5, 6, 4, 6, 7.
        auto base = static_cast<uint32_t>(vertices.size());
        vertices.insert(vertices.end(), {{q.min.x, q.min.y, 0},
                                         {q.min.x, q.max.y, 0},
                                         {q.max.x, q.max.y, 0},
                                         {q.max.x, q.min.y, 0}});
        // The corners must come in the same order as the positions above: lower left, upper left,
        // upper right, lower right. A different order would turn or mirror the glyph.
        uvs.insert(uvs.end(), {{q.uvMin.x, q.uvMin.y},
                               {q.uvMin.x, q.uvMax.y},
                               {q.uvMax.x, q.uvMax.y},
                               {q.uvMax.x, q.uvMin.y}});
        // Lower left, upper left, upper right (and lower left, upper right, lower right): the
        // normal Cross(b - a, c - a) points along -z, the side the text is read from.
        triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh_->SetVertices(std::move(vertices));
    mesh_->SetNormals(std::move(normals));
    mesh_->SetUVs(std::move(uvs));
    mesh_->SetColors(std::move(colors));
    mesh_->SetTriangles(std::move(triangles));
    // Set last, so a rebuild cut short by an exception is tried again on the next call.
    meshValid_ = true;
    return mesh_;
}

SB_REGISTER_COMPONENT(TextMesh) {
    t.Property("text", &TextMesh::text, &TextMesh::setText);
    // The "font" property is the font's name as a string; the loaded Font object is not exposed
    // here.
    t.Property("font", &TextMesh::fontName, &TextMesh::setFontName);
    t.Property("fontSize", &TextMesh::fontSize, &TextMesh::setFontSize);
    t.Property("characterSize", &TextMesh::characterSize, &TextMesh::setCharacterSize);
    t.Property("lineSpacing", &TextMesh::lineSpacing, &TextMesh::setLineSpacing);
    t.Property("anchor", &TextMesh::anchor, &TextMesh::setAnchor);
    t.Property("alignment", &TextMesh::alignment, &TextMesh::setAlignment);
    t.Property("color", &TextMesh::color, &TextMesh::setColor);
}

}  // namespace sb
