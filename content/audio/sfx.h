#pragma once
// The designs of the game's sound effects. Each is deterministic for a
// given generator state; the sound bank seeds one generator per sound.
// Effects heard in the world are mono (so they can be placed in 3D);
// jingles are stereo.
#include "content/audio/synth/rng.h"
#include "content/audio/synth/signal.h"

namespace bh::content::sfx {

using synth::Mono;
using synth::Rng;
using synth::Stereo;

enum class GunClass { Pistol, Smg, Rifle, Shotgun };

// Weapons.
Mono shot(GunClass gun, Rng& rng);
Mono reload(Rng& rng);
Mono emptyClick(Rng& rng);
Mono equip(Rng& rng);
Mono meleeSwing(Rng& rng);

// Robots and the world. The two loops repeat without a seam.
Mono robotMotorLoop(Rng& rng);
Mono robotHit(Rng& rng);
Mono robotAttack(Rng& rng);
Mono sparksLoop(Rng& rng);
Mono explosion(Rng& rng);
Mono footstep(Rng& rng);
Mono door(Rng& rng);
Mono jumpPad(Rng& rng);
Mono playerHurt(Rng& rng);

// Match and interface.
Stereo purchase(Rng& rng);
Mono refused(Rng& rng);
Stereo roundEnded(Rng& rng);
Stereo levelUp(Rng& rng);
Mono counterTick(Rng& rng);
Mono xpTick(Rng& rng);
Mono buttonPress(Rng& rng);

}  // namespace bh::content::sfx
