/*
 * Turns a string into a mesh of one quad per laid-out glyph and caches it. mesh() compares the
 * public layout fields with the values of the last build and calls rebuild() on a difference;
 * size() and gather() both go through it, so neither sees stale results. Colour is not part of
 * that check, since gather() writes it to the material and no new geometry is needed.
 */
#include "platform/render/text_mesh.h"

#include <algorithm>

#include "platform/engine/object.h"
#include "platform/render/font_atlas.h"

namespace bh::render {

const MeshPtr& TextMesh::mesh() {
  if (text != builtText_ || characterSize != builtSize_ || lineSpacing != builtSpacing_ || anchor != builtAnchor_ ||
      alignment != builtAlignment_) {
    rebuild();
  }
  return mesh_;
}

engine::Vec2 TextMesh::size() {
  mesh();
  return size_;
}

void TextMesh::rebuild() {
  // Recorded before the early returns, so a build that yields no mesh is not repeated on each call
  // with the same fields.
  builtText_ = text;
  builtSize_ = characterSize;
  builtSpacing_ = lineSpacing;
  builtAnchor_ = anchor;
  builtAlignment_ = alignment;
  mesh_.reset();
  size_ = engine::Vec2(0.0f);
  FontAtlas* font = RenderWorld::of(context()).font();
  if (!font || text.empty()) return;

  std::vector<GlyphQuad> quads;
  std::vector<int> lineOf;
  const std::vector<float> widths = font->layout(text, quads, &lineOf);
  const float blockWidth = *std::max_element(widths.begin(), widths.end());
  const int lines = static_cast<int>(widths.size());
  const float lineStep = font->lineHeight() * lineSpacing;
  const float top = font->ascent();
  const float height = font->lineHeight() + (lines - 1) * lineStep;

  // Block origin by anchor (em units, y up).
  const int column = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
  const float left = column == 0 ? 0.0f : (column == 1 ? -blockWidth * 0.5f : -blockWidth);
  const float yShift = row == 0 ? -top : (row == 1 ? -top + height * 0.5f : -top + height);

  auto m = std::make_shared<Mesh>();
  for (std::size_t i = 0; i < quads.size(); ++i) {
    const GlyphQuad& q = quads[i];
    const int line = lineOf[i];
    // In a block 10 wide, a line of 6 has a slack of 4 and moves right by 2 when centred, or by 4
    // when right-aligned.
    const float slack = blockWidth - widths[static_cast<std::size_t>(line)];
    const float lineX = alignment == TextAlignment::Left ? 0.0f : (alignment == TextAlignment::Center ? slack * 0.5f : slack);
    // Lines below the first move down by the spacing, not the font's own step.
    const float lineY = static_cast<float>(line) * (font->lineHeight() - lineStep);
    const engine::Vec2 offset(left + lineX, yShift + lineY);
    const engine::Vec2 lo = (q.min + offset) * characterSize, hi = (q.max + offset) * characterSize;
    // Read before the four corners are added, so the indices below point at this glyph's own
    // vertices.
    const auto base = static_cast<std::uint32_t>(m->positions.size());
    m->positions.insert(m->positions.end(), {{lo.x, lo.y, 0}, {hi.x, lo.y, 0}, {hi.x, hi.y, 0}, {lo.x, hi.y, 0}});
    m->uvs.insert(m->uvs.end(),
                  {{q.uvMin.x, q.uvMax.y}, {q.uvMax.x, q.uvMax.y}, {q.uvMax.x, q.uvMin.y}, {q.uvMin.x, q.uvMin.y}});
    m->normals.insert(m->normals.end(), 4, engine::Vec3(0, 0, -1));
    // Front faces towards -z (clockwise as seen from there).
    m->indices.insert(m->indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  }
  size_ = engine::Vec2(blockWidth, height) * characterSize;
  // Leaves mesh_ null when no quads came out, while size_ still holds the measured block.
  if (m->indices.empty() || !m->finish()) return;
  mesh_ = std::move(m);
  // The material is made once and kept over rebuilds; only its texture is set again.
  if (!material_) {
    material_ = std::make_shared<Material>();
    material_->lit = false;
    material_->blend = BlendMode::Transparent;
    material_->doubleSided = true;
    material_->receiveShadows = false;
  }
  material_->texture = font->texture();
}

void TextMesh::gather(RenderFrame& frame) {
  const MeshPtr& m = mesh();
  if (!m || !material_) return;
  material_->color = color;
  addMesh(frame, m, material_, false, false);
}

}  // namespace bh::render
