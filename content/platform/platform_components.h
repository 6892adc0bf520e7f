#pragma once
// The engine layer's components as data can name them: colliders, rigid
// bodies and the character mover; cameras, lights, renderers, particles,
// animation clips; sound sources and the listener; network views; the
// path-finding seeker; and the scene-wide settings a map carries (physics
// layers and gravity, the render environment, the walkable grid).
namespace bh::content {

class ComponentRegistry;

void registerPlatformComponents(ComponentRegistry& registry);

}  // namespace bh::content
