#pragma once
// Test helper: components and systems that write what the engine calls on
// them into one shared journal, so tests can compare whole call sequences.

#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace bh::engine::testing {

using Journal = std::vector<std::string>;

struct Recorder : Component {
  Journal* journal;
  std::string label;
  Recorder(Journal& j, std::string l) : journal(&j), label(std::move(l)) {}
  void note(const char* what) { journal->push_back(label + "." + what); }
  void onCreate() override { note("onCreate"); }
  void onEnable() override { note("onEnable"); }
  void onStart() override { note("onStart"); }
  void onUpdate() override { note("onUpdate"); }
  void onFixedUpdate() override { note("onFixedUpdate"); }
  void onLateUpdate() override { note("onLateUpdate"); }
  void onDisable() override { note("onDisable"); }
  void onDestroy() override { note("onDestroy"); }
};

struct RecordingSystem : System {
  Journal* journal;
  explicit RecordingSystem(Journal& j) : journal(&j) {}
  void beforeFrame() override { journal->push_back("system.beforeFrame"); }
  void beforeFixedStep() override { journal->push_back("system.beforeFixedStep"); }
  void afterFixedStep() override { journal->push_back("system.afterFixedStep"); }
  void afterUpdate() override { journal->push_back("system.afterUpdate"); }
  void afterFrame() override { journal->push_back("system.afterFrame"); }
};

// Keeps only the entries that start with `prefix`.
inline Journal only(const Journal& j, const std::string& prefix) {
  Journal out;
  for (const auto& e : j)
    if (e.rfind(prefix, 0) == 0) out.push_back(e);
  return out;
}

}  // namespace bh::engine::testing
