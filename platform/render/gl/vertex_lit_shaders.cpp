/*
 * Supplies cheaper counterparts of the lit and sky shaders, moving the lighting from the pixel to
 * the vertex. The vertex stage splits its result into a factor for the texture and a term added
 * after it, so highlights and emission are not tinted by the texture.
 */
#include "platform/render/gl/vertex_lit_shaders.h"

namespace bh::render::gl::shaders {

// A vertex shader has no gl_FrontFacing, so the side is chosen by the sign of dot(n, toEye). No
// shadow term enters the light.
const char* const kVertexLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec4 uUvTransform;   // scale xy, offset zw
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uLit;
uniform int uTwoSided;       // light the side that faces the eye
uniform vec3 uToLight;       // unit vector towards the light
uniform vec3 uLightColor;    // colour times intensity; zero without a light
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
out vec2 vUv;
out vec4 vTint;   // material colour times the light that reaches the vertex
out vec3 vAdd;    // specular and emission, added after the texture
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  vTint = uColor * aColor;
  vAdd = uEmission;
  if (uLit != 0) {
    vec3 n = normalize(uNormalMatrix * aNormal);
    vec3 toEye = normalize(uCameraPosition - world.xyz);
    if (uTwoSided != 0 && dot(n, toEye) < 0.0) n = -n;
    float diffuse = max(dot(n, uToLight), 0.0);
    vec3 halfway = normalize(toEye + uToLight);
    float specular = diffuse > 0.0 ? pow(max(dot(n, halfway), 0.0), 32.0) * 0.15 : 0.0;
    vTint.rgb *= uAmbient + uLightColor * diffuse;
    vAdd += uLightColor * specular;
  }
  gl_Position = uViewProjection * world;
}
)";

// Cut-out tests the alpha of material, vertex colour and texture together, before vAdd is added,
// so emission cannot affect it.
const char* const kVertexLitFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vTint;
in vec3 vAdd;
uniform sampler2D uTexture;
uniform float uAlphaCutoff;  // below zero: no cut-out
out vec4 fragColor;
void main() {
  vec4 c = vTint * texture(uTexture, vUv);
#ifdef ALPHA_CUTOUT
  if (c.a < uAlphaCutoff) discard;
#endif
  fragColor = vec4(c.rgb + vAdd, c.a);
}
)";

const char* const kSkyCheapFragment = R"(#version 330 core
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
  float up = normalize(vRay).y;
  // up^0.6 to within 0.02, with a square root instead of a power.
  float rise = sqrt(max(up, 0.0)) * (0.827 + 0.173 * up);
  vec3 c = up >= 0.0 ? mix(uHorizon, uTop, rise) : mix(uHorizon, uGround, min(1.0, -up * 3.0));
  fragColor = vec4(c, 1.0);
}
)";

}  // namespace bh::render::gl::shaders
