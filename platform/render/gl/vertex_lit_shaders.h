#pragma once
// GLSL 3.30 sources of the cheap programs a software rasteriser can afford
// at full resolution: light worked out per vertex, a cheaper sky.
namespace bh::render::gl::shaders {

// Meshes with materials when no shadow map is sampled: the directional
// light, ambient, specular and emission are worked out per vertex, so a
// pixel costs one texture lookup and a multiply-add. For the flat faces of
// boxes and walls the diffuse light is the same as per pixel. Takes the same
// uniforms as the per-pixel program, plus `uTwoSided`. Built with
// "#define ALPHA_CUTOUT" for cut-out materials.
extern const char* const kVertexLitVertex;
extern const char* const kVertexLitFragment;
// The sky gradient of `kSkyFragment` (same vertex shader, same uniforms)
// with a square root in place of the power function.
extern const char* const kSkyCheapFragment;

}  // namespace bh::render::gl::shaders
