#pragma once
// The parts of a player model that wear the player's colour: every mesh
// renderer below a root whose own material is named "...Suit..." (the
// models' sleeves and body). Found on the first recolouring, so that later
// colours still find them after the material has changed.
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/ref.h"
#include "platform/render/mesh_renderer.h"

namespace bh {

class SuitParts {
 public:
  void recolour(engine::GameObject* root, const render::MaterialPtr& material) {
    if (!root || !material) return;
    if (!found_) {
      found_ = true;
      for (render::MeshRenderer* r : root->getComponentsInChildren<render::MeshRenderer>(true))
        if (const auto& m = r->sharedMaterial(); m && m->name.find("Suit") != std::string::npos)
          parts_.push_back(engine::makeRef(*r));
    }
    for (auto& p : parts_)
      if (render::MeshRenderer* r = p.get()) r->setSharedMaterial(material);
  }
  std::size_t size() const { return parts_.size(); }

 private:
  bool found_ = false;
  std::vector<engine::Ref<render::MeshRenderer>> parts_;
};

}  // namespace bh
