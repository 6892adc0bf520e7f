#pragma once
// A button that loads a scene (by name, or by build index when the text is a
// number) or opens one of the build's web pages in the browser.
//
// A web page is named, never given as an address: `ResourceToLoad` is
// "support" or "store", and the address is the one this build was made with
// (the CMake settings BOLTHAVEN_SUPPORT_URL and BOLTHAVEN_STORE_URL). An
// address from data or from the network is never opened. A page the build
// has no address for is logged and nothing opens.
#include <string>
#include <string_view>

#include "platform/engine/component.h"

namespace bh::engine {
class GameContext;
}

namespace bh {

enum class ResourceTypeOption { Scene = 0, Web = 1 };

class OnClickLoadSomething : public engine::Component {
 public:
  ResourceTypeOption ResourceTypeToLoad = ResourceTypeOption::Scene;
  std::string ResourceToLoad;

  void OnClick();
  void onStart() override;

  // The build's address of a named page ("support", "store"); empty when the
  // build has none.
  static std::string BuildPageAddress(std::string_view page);
  // Opens a named page of the build in the browser (the support page for bug
  // reports, the store page for ratings); false, logged, when the build has
  // no address for it or the browser cannot be started.
  static bool OpenBuildPage(engine::GameContext& context, std::string_view page);
};

}  // namespace bh
