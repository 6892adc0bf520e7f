// Precompiled once per build and force-included into every library,
// executable and benchmark of the tree (see cmake/BuildSpeed.cmake): the
// standard headers most files use, GLM, fmt and the engine core, which
// every game file includes through its components. Each file still includes
// what it uses, so it also builds with BOLTHAVEN_PCH=OFF.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/core.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/engine.h"
