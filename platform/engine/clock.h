#pragma once
// Game time. The program (or a test) drives it through GameContext::frame();
// nothing reads the wall clock, so a run with the same frame times repeats exactly.

#include <cstdint>

namespace bh::engine {

struct Clock {
  // Seconds of game time since the context started (scaled by timeScale). During
  // a fixed step this reads the fixed-step time, as game code there expects.
  double time = 0.0;
  // Game seconds of the current frame (fixedDeltaTime during a fixed step).
  float deltaTime = 0.f;
  // Length of one fixed step.
  float fixedDeltaTime = 0.02f;
  // Game time at the current (or last) fixed step.
  double fixedTime = 0.0;
  // Frames run so far; the first frame is number 1.
  uint64_t frameCount = 0;
  // Fixed steps run so far.
  uint64_t fixedStepCount = 0;
  // Game time runs this much faster than real time (0 pauses it).
  float timeScale = 1.f;
  // A longer real frame is counted as this long, so a stall does not run a
  // flood of fixed steps.
  float maxDeltaTime = 0.1f;
  // Real (unscaled, unclamped) seconds since the start and of this frame.
  double realTime = 0.0;
  float unscaledDeltaTime = 0.f;
  // True while fixed steps run.
  bool inFixedStep = false;
  // Game time not yet consumed by fixed steps; always below fixedDeltaTime
  // between frames.
  double fixedAccumulator = 0.0;
  // Game time of the current frame, kept while `time` shows the fixed-step time.
  double frameTime = 0.0;
};

}  // namespace bh::engine
