#pragma once
// GLSL 3.30 sources of the renderer's programs.
namespace bh::render::gl::shaders {

// Meshes with materials: directional light, ambient, shadow map, emission.
// Built with "#define ALPHA_CUTOUT" for cut-out materials, which discard;
// without it nothing discards, so the depth test can reject pixels before
// they are shaded.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
// Depth only, for the shadow map (with alpha cut-outs).
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// Coloured, textured vertices without light: interface lists, billboards, lines.
extern const char* const kUnlitVertex;
extern const char* const kUnlitFragment;
// The sky gradient behind a camera that clears to the sky.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

}  // namespace bh::render::gl::shaders
