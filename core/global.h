#pragma once
// The object that lives for the whole run: it flips the pointer lock on F1
// and grants coins. GameStart runs once at application start, before the
// first scene.
#include <cstdint>

#include "platform/engine/component.h"

namespace bh::engine {
class GameContext;
class GameObject;
}

namespace bh {

class Global : public engine::Component {
 public:
  // Creates the scene object "Global" with a Global component, kept across
  // every scene load. A second call returns the existing object (two would
  // flip the lock twice per F1 press) with a warning.
  static engine::GameObject& GameStart(engine::GameContext& context);

  // Whether the pointer is locked to the game window; setting true locks it,
  // false frees it.
  static bool MouseLocked(engine::GameContext& context);
  static void SetMouseLocked(engine::GameContext& context, bool locked);

  // Adds `coins` to the shop store's balance of List::currencyName.
  static void GiveCoins(engine::GameContext& context, std::int32_t coins);

  void onCreate() override;
  void onUpdate() override;
  void onDestroy() override;
};

}  // namespace bh
