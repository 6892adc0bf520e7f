/*
 * Keeps the GLSL text of four programs as string literals: lit meshes, shadow depth, unlit
 * geometry and the sky. Attribute slots agree between the vertex shaders that read them (0
 * position, 1 normal, 2 texture coordinate, 3 colour), so one vertex layout can serve them. The
 * depth program fills the map that the lit program then samples, so both need the same
 * uLightViewProjection. The two halves of a program are joined by the names of their in and out
 * variables, which have to change together.
 */
#include "platform/render/gl/shader_sources.h"

namespace bh::render::gl::shaders {

// The shadow lookup point moves by uNormalBias times 0.3 for a face square to the light and times
// 1.3 for one edge-on or turned away; a bias of 0.02 gives 0.006 and 0.026 world units. Only the
// lookup moves, while gl_Position keeps the true surface.
const char* const kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec4 uUvTransform;   // scale xy, offset zw
uniform float uNormalBias;
uniform vec3 uToLight;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadowCoord;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vec3 n = normalize(uNormalMatrix * aNormal);
  vWorldPosition = world.xyz;
  vNormal = n;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  vColor = aColor;
  // Pushing the lookup point out along the normal keeps lit faces from
  // shadowing themselves; grazing faces need more of it.
  float grazing = 1.0 - clamp(dot(n, uToLight), 0.0, 1.0);
  vShadowCoord = uLightViewProjection * vec4(world.xyz + n * uNormalBias * (0.3 + grazing), 1.0);
  gl_Position = uViewProjection * world;
}
)";

// The shadow taps form a grid centred on the pixel: a filter of 3 starts at -1 and steps to +1
// texel, a filter of 2 uses -0.5 and +0.5. The count divides the sum, so it must be at least 1
// while shadows are on. Points outside the map count as lit. Shadow dims the diffuse and specular
// parts but not ambient or emission, and faces turned from the light skip the lookup.
const char* const kLitFragment = R"(#version 330 core
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadowCoord;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uLit;
uniform float uAlphaCutoff;      // below zero: no cut-out
uniform vec3 uToLight;           // unit vector towards the light
uniform vec3 uLightColor;        // colour times intensity; zero without a light
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform int uShadows;            // 0: none
uniform int uShadowFilter;       // n x n taps
uniform float uShadowTexel;      // 1 / map size
uniform float uShadowBias;
uniform float uShadowStrength;
out vec4 fragColor;

float shadowFactor() {
  vec3 p = vShadowCoord.xyz / vShadowCoord.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float ref = p.z - uShadowBias;
  float sum = 0.0;
  float start = -0.5 * float(uShadowFilter - 1);
  for (int i = 0; i < uShadowFilter; ++i) {
    for (int j = 0; j < uShadowFilter; ++j) {
      vec2 offset = vec2(start + float(i), start + float(j)) * uShadowTexel;
      sum += texture(uShadowMap, vec3(p.xy + offset, ref));
    }
  }
  return sum / float(uShadowFilter * uShadowFilter);
}

void main() {
  vec4 albedo = uColor * vColor * texture(uTexture, vUv);
#ifdef ALPHA_CUTOUT
  // Only cut-out materials may discard: a shader that can discard makes the
  // depth test wait until after shading, so hidden pixels cost full price.
  if (albedo.a < uAlphaCutoff) discard;
#endif
  vec3 color = albedo.rgb;
  if (uLit != 0) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, uToLight), 0.0);
    float lightAmount = 1.0;
    if (uShadows != 0 && diffuse > 0.0) lightAmount = mix(1.0, shadowFactor(), uShadowStrength);
    vec3 toEye = normalize(uCameraPosition - vWorldPosition);
    vec3 halfway = normalize(toEye + uToLight);
    float specular = diffuse > 0.0 ? pow(max(dot(n, halfway), 0.0), 32.0) * 0.15 : 0.0;
    color = albedo.rgb * (uAmbient + uLightColor * diffuse * lightAmount) + uLightColor * specular * lightAmount;
  }
  fragColor = vec4(color + uEmission, albedo.a);
}
)";

// Applies the same texture transform as the lit program, so the holes of a cut-out line up in its
// shadow.
const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
uniform vec4 uUvTransform;
out vec2 vUv;
void main() {
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  gl_Position = uLightViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

// Has no colour output because only depth is kept. A negative cutoff short-circuits the test, so
// such materials never discard here.
const char* const kShadowFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform float uAlphaCutoff;
void main() {
  if (uAlphaCutoff >= 0.0 && (uColor.a * texture(uTexture, vUv).a) < uAlphaCutoff) discard;
}
)";

// Positions go straight through uTransform, which must therefore lead all the way to clip space.
const char* const kUnlitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uTransform * vec4(aPosition, 1.0);
}
)";

const char* const kUnlitFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
  fragColor = uColor * vColor * texture(uTexture, vUv);
}
)";

// Needs no vertex attributes, only a draw of three vertices: ids 0, 1 and 2 give the corners
// (-1,-1), (3,-1) and (-1,3). Depth comes out as exactly 1, so against a buffer cleared to 1 a
// strict less-than test would reject the sky.
const char* const kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProjection;
out vec3 vRay;
void main() {
  // One triangle that covers the viewport, on the far plane.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  // Points of the near and far planes are affine in the screen position,
  // so the ray from the eye is interpolated and only normalised per pixel.
  vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
  vec4 near = uInverseViewProjection * vec4(p, -1.0, 1.0);
  vRay = far.xyz / far.w - near.xyz / near.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The ground colour is reached in full once the ray dips to up = -1/3, since -up * 3 is then 1.
// The branch also keeps pow away from a negative base.
const char* const kSkyFragment = R"(#version 330 core
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
  float up = normalize(vRay).y;
  vec3 c = up >= 0.0 ? mix(uHorizon, uTop, pow(up, 0.6)) : mix(uHorizon, uGround, min(1.0, -up * 3.0));
  fragColor = vec4(c, 1.0);
}
)";

}  // namespace bh::render::gl::shaders
