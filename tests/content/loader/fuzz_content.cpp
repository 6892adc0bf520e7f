// libFuzzer target: the content loader on any text. The input is parsed as
// JSON; a document with "objects" is built as a scene, anything else as a
// template, with a component that has a field of every kind the loader
// reads. Bad input is logged and skipped, never a crash.
#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "content/loader/blueprint.h"
#include "content/loader/component_registry.h"
#include "platform/engine/context.h"

namespace {

using namespace bh;

struct Everything : engine::Component {
  bool flag = false;
  int count = 0;
  float speed = 0;
  double weight = 0;
  std::string label;
  engine::Vec2 size2{0.f};
  engine::Vec3 offset{0.f};
  engine::Vec4 colour{0.f};
  engine::Quat turn{1.f, 0.f, 0.f, 0.f};
  engine::GameObject* target = nullptr;
};

const content::ComponentRegistry& registry() {
  static content::ComponentRegistry r = [] {
    content::ComponentRegistry reg;
    reg.type<Everything>("Everything")
        .field("flag", &Everything::flag)
        .field("count", &Everything::count)
        .field("speed", &Everything::speed)
        .field("weight", &Everything::weight)
        .field("label", &Everything::label)
        .field("size2", &Everything::size2)
        .field("offset", &Everything::offset)
        .field("colour", &Everything::colour)
        .field("turn", &Everything::turn)
        .field("target", &Everything::target);
    return reg;
  }();
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto json = nlohmann::json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) return 0;
  engine::GameContext context("fuzz");
  context.log().setEcho(false);
  context.templates().add("Base", [](engine::GameObject& root) { root.addComponent<Everything>(); });
  content::BlueprintBuilder builder(context, registry(), "fuzz input");
  if (json.is_object() && json.contains("objects")) {
    builder.buildScene(json);
  } else {
    engine::GameObject& root = context.createObject("root");
    builder.buildTemplate(root, json);
  }
  return 0;
}
