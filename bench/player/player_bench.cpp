// Cost of the local player's fixed step (movement and the jump-pad receiver
// moving the character capsule over a floor among walls), and of smoothing
// other players' copies each frame, by the number of copies.
#include <benchmark/benchmark.h>

#include "core/client_stores.h"
#include "platform/engine/context.h"
#include "platform/net/network_view.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/store/scratch_dir.h"
#include "player/network_character.h"
#include "player/player_force_reciever.h"
#include "player/player_movement.h"
#include "settings/inputs.h"

namespace {

using namespace bh;
using engine::Vec3;

struct Lab {
  Lab() {
    context.log().setEcho(false);
    openClientStores(context, scratch.path());
    physics::Physics::of(context);
    auto& floor = context.createObject("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<physics::BoxCollider>().setSize({200, 1, 200});
    for (int i = 0; i < 40; ++i) {  // walls around the walk
      auto& wall = context.createObject("Wall");
      wall.transform().setPosition({static_cast<float>((i % 8) * 12 - 42), 1.5f, static_cast<float>((i / 8) * 12 - 24)});
      wall.addComponent<physics::BoxCollider>().setSize({4, 3, 0.5f});
    }
  }
  store::ScratchDir scratch{"bolthaven-player-bench"};
  engine::GameContext context{"bench"};
};

void BM_LocalPlayerFixedStep(benchmark::State& state) {
  Lab lab;
  auto& root = lab.context.createObject("Player");
  root.transform().setPosition({0, 1, 0});
  root.addComponent<physics::CharacterController>();
  auto& rig = lab.context.createObject("localPlayer", &root.transform());
  auto& head = lab.context.createObject("Head", &rig.transform());
  auto& movement = rig.addComponent<PlayerMovement>();
  movement.player = &rig.transform();
  movement.head = &head.transform();
  rig.addComponent<PlayerForceReciever>();
  lab.context.step(5, 0.02f);
  auto& in = Inputs::shared(lab.context);
  in.vertical = 1.f;
  in.mouseX = 0.3f;  // walking in circles, into walls now and then
  for (auto _ : state) lab.context.frame(0.02f);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LocalPlayerFixedStep);

// Copies of other players (no room: none of them is this client's).
void BM_RemoteCopiesSmoothing(benchmark::State& state) {
  Lab lab;
  const int copies = static_cast<int>(state.range(0));
  for (int i = 0; i < copies; ++i) {
    auto& root = lab.context.createObject("Player");
    root.addComponent<net::NetworkView>();
    auto& body = lab.context.createObject("BodyHead", &root.transform());
    auto& nc = root.addComponent<NetworkCharacter>();
    nc.showRotation = &body.transform();
    nc.correctPlayerPos = {static_cast<float>(i), 1, 5};
    nc.correctPlayerRot = engine::euler(10, static_cast<float>(i), 0);
  }
  lab.context.step(2);
  for (auto _ : state) lab.context.frame(1.f / 60.f);
  state.SetItemsProcessed(state.iterations() * copies);
}
BENCHMARK(BM_RemoteCopiesSmoothing)->Arg(3)->Arg(100);

}  // namespace
