// Models named in data: {"type": "Model", "model": "Robots/Robot",
// "loop": ["Walk"]} builds the model below its object as soon as it is read,
// so the template's references ("@Model/Head") can name the model's nodes.
#include <nlohmann/json.hpp>

#include "content/loader/content_library.h"
#include "content/platform/register_parts.h"
#include "platform/render/model_instance.h"
#include "platform/render/model_library.h"

namespace bh::content {

void registerModelComponents(ComponentRegistry& registry) {
  auto m = registry.type<render::ModelInstance>("Model");
  m.setter("model", [](render::ModelInstance& c, const Json& v, FieldContext& ctx) {
    std::string path;
    if (!readField(v, path, ctx)) return;
    // A client made by the game has its content's folder set; a context
    // built by hand (tests, tools) reads the default content's models.
    render::ModelLibrary& models = render::ModelLibrary::of(c.context());
    if (models.directory().empty()) models.setDirectory(ContentLibrary::defaultDirectory() / "models");
    c.load(path);
  });
  m.setter("loop", [](render::ModelInstance& c, const Json& v, FieldContext& ctx) {
    std::vector<std::string> names;
    if (readField(v, names, ctx)) c.setLoopingClips(std::move(names));
  });
}

}  // namespace bh::content
