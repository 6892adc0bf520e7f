// Cameras, lights, renderers, particle systems and animation clips for data.
#include <nlohmann/json.hpp>

#include "content/platform/data_values.h"
#include "content/platform/register_parts.h"
#include "content/platform/render_assets.h"
#include "platform/render/animation.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/render/texture_scroller.h"

namespace bh::content {

namespace {

using namespace render;

// A constant or a [min, max] range.
bool readMinMax(const Json& v, MinMax& out, FieldContext& ctx) {
  // A single number takes the one-argument form of MinMax. On failure out is left untouched, so
  // the setting keeps the value it had.
  if (v.is_number()) {
    out = MinMax(v.get<float>());
    return true;
  }
  // The size test must come before the element tests, because indexing a const JSON array past its
  // end is undefined.
  if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
    out = MinMax(v[0].get<float>(), v[1].get<float>());
    return true;
  }
  ctx.fieldError("expected a number or [min, max]");
  return false;
}

bool readBlend(const Json& v, BlendMode& out, FieldContext& ctx) {
  return readEnumNamed(v, out, ctx,
                       {{"Opaque", BlendMode::Opaque},
                        {"Cutout", BlendMode::Cutout},
                        {"Transparent", BlendMode::Transparent},
                        {"Additive", BlendMode::Additive}});
}

// Keys are [time, x, y, z]; rotation keys are Euler degrees [time, x, y, z]
// or a quaternion [time, x, y, z, w].
bool readKey(const Json& k, float& time, std::vector<float>& values, FieldContext& ctx) {
  // The count includes the time: four entries are a time and three values, five are a time and a
  // quaternion. Which length suits which track is checked in readClip, since the kind of track is
  // not known here.
  if (!k.is_array() || k.size() < 4 || k.size() > 5) {
    ctx.fieldError("a key is [time, x, y, z] (or [time, x, y, z, w] for a rotation)");
    return false;
  }
  // The caller reuses one vector for its keys, so values left from the previous key must go first.
  values.clear();
  for (const Json& n : k) {
    if (!n.is_number()) {
      ctx.fieldError("a key holds numbers only");
      return false;
    }
    values.push_back(n.get<float>());
  }
  // The time is split off the front, leaving three or four values: [0.5, 0, 90, 0] gives time 0.5
  // and values {0, 90, 0}.
  time = values.front();
  values.erase(values.begin());
  return true;
}

// Builds a clip in the order wrap mode, tracks, events, length. A malformed key, event or wrap
// mode returns null at once and drops the partly filled clip, so the caller gets either a finished
// clip or nothing.
std::shared_ptr<AnimationClip> readClip(const Json& c, FieldContext& ctx) {
  if (!c.is_object() || !c.contains("name") || !c["name"].is_string()) {
    ctx.fieldError("a clip needs a \"name\"");
    return nullptr;
  }
  auto clip = std::make_shared<AnimationClip>(c["name"].get<std::string>());
  // With no "wrapMode" the && stops before reading, and the clip keeps the mode it was constructed
  // with; a mode that is present but cannot be read fails the clip.
  if (auto w = c.find("wrapMode"); w != c.end() &&
                                   !readEnumNamed(*w, clip->wrapMode, ctx,
                                                  {{"Once", WrapMode::Once},
                                                   {"Loop", WrapMode::Loop},
                                                   {"PingPong", WrapMode::PingPong},
                                                   {"ClampForever", WrapMode::ClampForever}}))
    return nullptr;
  if (auto tracks = c.find("tracks"); tracks != c.end()) {
    if (!expectArray(*tracks, ctx)) return nullptr;
    for (const Json& t : *tracks) {
      // One path serves the position, rotation and scale keys of the track.
      const std::string path = t.value("path", std::string());
      float time = 0.f;
      std::vector<float> v;
      for (const char* kind : {"position", "rotation", "scale"}) {
        auto keys = t.find(kind);
        // Each list is optional, so a track may hold rotation keys alone.
        if (keys == t.end()) continue;
        if (!expectArray(*keys, ctx)) return nullptr;
        for (const Json& k : *keys) {
          if (!readKey(k, time, v, ctx)) return nullptr;
          // The view makes the == below compare text; two const char pointers would be compared by
          // address.
          const std::string_view which = kind;
          if (which == "rotation") {
            // The data order is x, y, z, w but this glm constructor takes w first, hence v[3] in
            // front. The key [0, 0, 0, 0, 1] therefore gives the identity rotation at time 0, and
            // a key with three values goes through the Euler conversion instead.
            const glm::quat q = v.size() == 4 ? glm::quat(v[3], v[0], v[1], v[2]) : engine::euler(v[0], v[1], v[2]);
            clip->addRotationKey(path, time, q);
          } else if (v.size() != 3) {
            // readKey also lets five entries through, which fit a rotation only, so they are
            // turned away here before v[0] to v[2] are used as a vector.
            ctx.fieldError("a position or scale key is [time, x, y, z]");
            return nullptr;
          } else if (which == "position") {
            clip->addPositionKey(path, time, {v[0], v[1], v[2]});
          } else {
            clip->addScaleKey(path, time, {v[0], v[1], v[2]});
          }
        }
      }
    }
  }
  if (auto events = c.find("events"); events != c.end()) {
    if (!expectArray(*events, ctx)) return nullptr;
    for (const Json& e : *events) {
      // The size is tested before the elements are indexed, and both types before get() is called,
      // so a malformed event ends in a field error.
      if (!e.is_array() || e.size() != 2 || !e[0].is_number() || !e[1].is_string()) {
        ctx.fieldError("an event is [time, \"name\"]");
        return nullptr;
      }
      clip->addEvent(e[0].get<float>(), e[1].get<std::string>());
    }
  }
  // Applied after the keys and events are in, so it is the last thing set on the clip. A missing
  // or non-numeric length is passed over and the clip keeps the length it has.
  if (auto length = c.find("length"); length != c.end() && length->is_number())
    clip->setLength(length->get<float>());
  return clip;
}

// For components that hold their material in a plain member, such as LineRenderer and
// ParticleSystem. MeshRenderer takes its material through a method and so has its own setter.
template <class T>
void materialField(ComponentRegistry::TypeBuilder<T>& b, const char* name, MaterialPtr T::*member) {
  // The member pointer is captured by value, so the setter does not depend on this call's locals.
  // When readMaterial returns null the component keeps its previous material.
  b.setter(name, [member](T& c, const Json& v, FieldContext& ctx) {
    if (auto m = readMaterial(c.context(), v, ctx)) c.*member = std::move(m);
  });
}

// Members that map straight to a JSON value are bound with field(); the mask and the enum need
// setters, because data gives them as layers or names.
void registerCamera(ComponentRegistry& registry) {
  auto b = registry.type<Camera>("Camera");
  b.field("fieldOfView", &Camera::fieldOfView)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("depth", &Camera::depth)
      .field("backgroundColor", &Camera::backgroundColor)
      .field("rect", &Camera::rect)
      .field("orthographic", &Camera::orthographic)
      .field("orthographicSize", &Camera::orthographicSize);
  // Goes through the layer reader so that the mask can be written in the layer form the data uses.
  b.setter("cullingMask", [](Camera& c, const Json& v, FieldContext& ctx) { readLayerMask(v, c.cullingMask, ctx); });
  b.setter("clearFlags", [](Camera& c, const Json& v, FieldContext& ctx) {
    readEnumNamed(v, c.clearFlags, ctx,
                  {{"Skybox", ClearFlags::Skybox},
                   {"SolidColor", ClearFlags::SolidColor},
                   {"DepthOnly", ClearFlags::DepthOnly},
                   {"Nothing", ClearFlags::Nothing}});
  });
}

void registerLight(ComponentRegistry& registry) {
  auto b = registry.type<Light>("Light");
  b.field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("shadowStrength", &Light::shadowStrength)
      .field("shadowBias", &Light::shadowBias)
      .field("shadowNormalBias", &Light::shadowNormalBias);
  b.setter("shadows", [](Light& c, const Json& v, FieldContext& ctx) {
    readEnumNamed(v, c.shadows, ctx,
                  {{"None", LightShadows::None}, {"Hard", LightShadows::Hard}, {"Soft", LightShadows::Soft}});
  });
  b.setter("shadowResolution", [](Light& c, const Json& v, FieldContext& ctx) {
    // Read into a local and copied to the light only on success; the Medium here reaches the light
    // only if the data names it.
    ShadowQuality q = ShadowQuality::Medium;
    if (readEnumNamed(v, q, ctx,
                      {{"Off", ShadowQuality::Off},
                       {"Low", ShadowQuality::Low},
                       {"Medium", ShadowQuality::Medium},
                       {"High", ShadowQuality::High},
                       {"Ultra", ShadowQuality::Ultra}}))
      c.shadowResolution = q;
  });
}

void registerRenderers(ComponentRegistry& registry) {
  auto mesh = registry.type<MeshRenderer>("MeshRenderer");
  mesh.field("castShadows", &MeshRenderer::castShadows).field("receiveShadows", &MeshRenderer::receiveShadows);
  mesh.setter("mesh", [](MeshRenderer& c, const Json& v, FieldContext& ctx) {
    // A null mesh is not stored, so a bad description leaves the renderer with the mesh it had.
    // The material and sprite setters below follow the same rule.
    if (auto m = readMesh(c.context(), v, ctx)) c.mesh = std::move(m);
  });
  mesh.setter("material", [](MeshRenderer& c, const Json& v, FieldContext& ctx) {
    // The material may come from the context's cache, so renderers with the same description are
    // given the same object.
    if (auto m = readMaterial(c.context(), v, ctx)) c.setSharedMaterial(std::move(m));
  });

  auto sprite = registry.type<SpriteRenderer>("SpriteRenderer");
  sprite.field("uvRect", &SpriteRenderer::uvRect)
      .field("size", &SpriteRenderer::size)
      .field("color", &SpriteRenderer::color)
      .field("flipX", &SpriteRenderer::flipX)
      .field("flipY", &SpriteRenderer::flipY)
      .field("billboard", &SpriteRenderer::billboard)
      .field("lit", &SpriteRenderer::lit);
  sprite.setter("sprite", [](SpriteRenderer& c, const Json& v, FieldContext& ctx) {
    if (auto t = readTexture(c.context(), v, ctx)) c.sprite = std::move(t);
  });
  // Uses the same four blend names as a material's "blend" field, so the two lists should be
  // changed together.
  sprite.setter("blend", [](SpriteRenderer& c, const Json& v, FieldContext& ctx) { readBlend(v, c.blend, ctx); });

  auto text = registry.type<TextMesh>("TextMesh");
  text.field("text", &TextMesh::text)
      .field("characterSize", &TextMesh::characterSize)
      .field("lineSpacing", &TextMesh::lineSpacing)
      .field("color", &TextMesh::color);
  text.setter("anchor", [](TextMesh& c, const Json& v, FieldContext& ctx) {
    readEnumNamed(v, c.anchor, ctx,
                  {{"UpperLeft", TextAnchor::UpperLeft},
                   {"UpperCenter", TextAnchor::UpperCenter},
                   {"UpperRight", TextAnchor::UpperRight},
                   {"MiddleLeft", TextAnchor::MiddleLeft},
                   {"MiddleCenter", TextAnchor::MiddleCenter},
                   {"MiddleRight", TextAnchor::MiddleRight},
                   {"LowerLeft", TextAnchor::LowerLeft},
                   {"LowerCenter", TextAnchor::LowerCenter},
                   {"LowerRight", TextAnchor::LowerRight}});
  });
  text.setter("alignment", [](TextMesh& c, const Json& v, FieldContext& ctx) {
    readEnumNamed(v, c.alignment, ctx,
                  {{"Left", TextAlignment::Left}, {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right}});
  });

  auto line = registry.type<LineRenderer>("LineRenderer");
  line.field("positions", &LineRenderer::positions)
      .field("useWorldSpace", &LineRenderer::useWorldSpace)
      .field("startWidth", &LineRenderer::startWidth)
      .field("endWidth", &LineRenderer::endWidth)
      .field("startColor", &LineRenderer::startColor)
      .field("endColor", &LineRenderer::endColor);
  // materialField needs the builder itself, so it is called on its own and not in the chain above.
  materialField(line, "material", &LineRenderer::material);

  registry.type<TextureScroller>("TextureScroller").field("speed", &TextureScroller::speed);
}

// Particle values live in the nested settings struct, which a direct member pointer of
// ParticleSystem cannot reach. The two local helpers therefore make setters that go through
// c.settings.
void registerParticles(ComponentRegistry& registry) {
  auto b = registry.type<ParticleSystem>("ParticleSystem");
  materialField(b, "material", &ParticleSystem::material);
  // F is deduced from the member pointer, so one helper serves the float, bool, colour and other
  // settings. The builder is captured by reference because the helper is used only within this
  // function, while the inner setter copies the member pointer and so can outlive it.
  auto setting = [&b]<class F>(const char* name, F ParticleSettings::*member) {
    b.setter(name, [member](ParticleSystem& c, const Json& v, FieldContext& ctx) {
      readField(v, c.settings.*member, ctx);
    });
  };
  setting("duration", &ParticleSettings::duration);
  setting("looping", &ParticleSettings::looping);
  setting("playOnAwake", &ParticleSettings::playOnAwake);
  setting("worldSpace", &ParticleSettings::worldSpace);
  setting("startColor", &ParticleSettings::startColor);
  setting("endColorMultiplier", &ParticleSettings::endColorMultiplier);
  setting("endSizeMultiplier", &ParticleSettings::endSizeMultiplier);
  setting("gravityModifier", &ParticleSettings::gravityModifier);
  setting("drag", &ParticleSettings::drag);
  setting("maxParticles", &ParticleSettings::maxParticles);
  setting("rateOverTime", &ParticleSettings::rateOverTime);
  setting("shapeAngle", &ParticleSettings::shapeAngle);
  setting("shapeRadius", &ParticleSettings::shapeRadius);
  // For settings that accept a constant or a range: "startSpeed": 3 gives MinMax(3) and
  // "startSpeed": [2, 5] gives MinMax(2, 5).
  auto range = [&b](const char* name, MinMax ParticleSettings::*member) {
    b.setter(name, [member](ParticleSystem& c, const Json& v, FieldContext& ctx) {
      readMinMax(v, c.settings.*member, ctx);
    });
  };
  range("startLifetime", &ParticleSettings::startLifetime);
  range("startSpeed", &ParticleSettings::startSpeed);
  range("startSize", &ParticleSettings::startSize);
  range("startRotation", &ParticleSettings::startRotation);
  b.setter("shape", [](ParticleSystem& c, const Json& v, FieldContext& ctx) {
    readEnumNamed(v, c.settings.shape, ctx,
                  {{"Point", ParticleShape::Point},
                   {"Cone", ParticleShape::Cone},
                   {"Sphere", ParticleShape::Sphere},
                   {"Hemisphere", ParticleShape::Hemisphere}});
  });
  // Bursts: [[time, count], ...].
  b.setter("bursts", [](ParticleSystem& c, const Json& v, FieldContext& ctx) {
    // The entries are gathered in a local list first, so one bad entry leaves the system's
    // existing bursts as they were.
    if (!expectArray(v, ctx)) return;
    std::vector<ParticleBurst> bursts;
    for (const Json& e : v) {
      // The count must be written as an integer: [0.5, 10] passes, while [0.5, 10.0] is an error.
      if (!e.is_array() || e.size() != 2 || !e[0].is_number() || !e[1].is_number_integer())
        return ctx.fieldError("a burst is [time, count]");
      bursts.push_back({e[0].get<float>(), e[1].get<int>()});
    }
    // Replaces the whole list, so an empty array clears the bursts.
    c.settings.bursts = std::move(bursts);
  });
}

void registerAnimation(ComponentRegistry& registry) {
  auto b = registry.type<Animation>("Animation");
  b.field("defaultClip", &Animation::defaultClip).field("playAutomatically", &Animation::playAutomatically);
  // Clips: [{"name", "wrapMode", "length", "tracks": [{"path", "position",
  // "rotation", "scale"}], "events": [[time, "name"]]}].
  b.setter("clips", [](Animation& c, const Json& v, FieldContext& ctx) {
    // Clips are handled one by one, unlike bursts: a clip that fails is left out and the others
    // are still added, each under its own name.
    if (!expectArray(v, ctx)) return;
    for (const Json& clip : v)
      if (auto made = readClip(clip, ctx)) c.addClip(made, made->name);
  });
}

}  // namespace

// The one function here with external linkage; the registrations it calls are local to this file,
// so a new render component must be reached from this list.
void registerRenderComponents(ComponentRegistry& registry) {
  registerCamera(registry);
  registerLight(registry);
  registerRenderers(registry);
  registerParticles(registry);
  registerAnimation(registry);
}

}  // namespace bh::content
