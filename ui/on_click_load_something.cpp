/*
 * Sends a button's click either to the scene loader or to a browser. OnClick chooses by the
 * resource type; the web path goes through OpenBuildPage, which other menu code also calls
 * directly. That function turns a page name into an address, checks its scheme and only then
 * starts a process.
 */
#include "ui/on_click_load_something.h"

#include <sys/wait.h>
#include <unistd.h>

#include <charconv>

#include "platform/engine/context.h"
#include "platform/ui/button.h"

#ifndef BOLTHAVEN_SUPPORT_URL
#define BOLTHAVEN_SUPPORT_URL ""
#endif
#ifndef BOLTHAVEN_STORE_URL
#define BOLTHAVEN_STORE_URL ""
#endif

namespace bh {

namespace {

// Opens `address` with xdg-open, detached (the grandchild is re-parented, so
// nothing is left to reap). Only addresses of this build get here.
bool openInBrowser(const std::string& address) {
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    setsid();
    if (fork() == 0) {
      execlp("xdg-open", "xdg-open", address.c_str(), static_cast<char*>(nullptr));
      // Reached only if execlp fails. _exit skips the exit handlers and buffered output that this
      // process copied from the game.
      _exit(127);
    }
    _exit(0);
  }
  int status = 0;
  // The first child exits right after its own fork, so this wait is short and does not last as
  // long as the browser.
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool isWebAddress(std::string_view a) { return a.starts_with("https://") || a.starts_with("http://"); }

}  // namespace

std::string OnClickLoadSomething::BuildPageAddress(std::string_view page) {
  if (page == "support") return BOLTHAVEN_SUPPORT_URL;
  if (page == "store") return BOLTHAVEN_STORE_URL;
  return {};
}

void OnClickLoadSomething::onStart() {
  if (ui::Button* button = getComponent<ui::Button>()) button->onClick.addListener(*this, [this] { OnClick(); });
}

void OnClickLoadSomething::OnClick() {
  if (ResourceTypeToLoad == ResourceTypeOption::Scene) {
    if (ResourceToLoad.empty()) return;
    int index = -1;
    const char* end = ResourceToLoad.data() + ResourceToLoad.size();
    // The whole text must be a number: "3" loads index 3, but "3rd" stops early and is taken as a
    // name, as is a number too large for int.
    if (auto [ptr, ec] = std::from_chars(ResourceToLoad.data(), end, index); ec == std::errc() && ptr == end)
      context().scenes().loadScene(index);
    else
      context().scenes().loadScene(ResourceToLoad);
    return;
  }
  OpenBuildPage(context(), ResourceToLoad);
}

bool OnClickLoadSomething::OpenBuildPage(engine::GameContext& context, std::string_view page) {
  const std::string address = BuildPageAddress(page);
  if (address.empty() || !isWebAddress(address)) {
    context.log().warning("OnClickLoadSomething: this build has no address for the page \"{}\"", page);
    return false;
  }
  context.log().info("opening {} in the browser", address);
  if (openInBrowser(address)) return true;
  context.log().warning("could not start xdg-open for {}", address);
  return false;
}

}  // namespace bh
