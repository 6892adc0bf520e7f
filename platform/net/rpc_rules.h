#pragma once
// Argument rules for remote-call declarations (NetworkView::onRpcFrom*):
// each rule checks one argument and says in words what it wants, so a
// refused call's log line names the argument and the rule.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace bh::net::rpc {

// An int32 in [lo, hi].
struct IntIn {
  int32_t lo, hi;
  bool operator()(int32_t v) const { return v >= lo && v <= hi; }
  std::string describe() const {
    if (hi == INT32_MAX) return "at least " + std::to_string(lo);
    return "in " + std::to_string(lo) + ".." + std::to_string(hi);
  }
};
inline IntIn atLeast(int32_t lo) { return {lo, INT32_MAX}; }
inline IntIn between(int32_t lo, int32_t hi) { return {lo, hi}; }

// A float that is finite and, optionally, in [lo, hi].
struct FloatIn {
  float lo, hi;
  bool operator()(float v) const { return std::isfinite(v) && v >= lo && v <= hi; }
  std::string describe() const {
    if (lo == -HUGE_VALF && hi == HUGE_VALF) return "finite";
    return "finite and in " + std::to_string(lo) + ".." + std::to_string(hi);
  }
};
inline FloatIn finite() { return {-HUGE_VALF, HUGE_VALF}; }
inline FloatIn floatIn(float lo, float hi) { return {lo, hi}; }

// A vector whose three components are finite.
struct FiniteVec3 {
  bool operator()(const glm::vec3& v) const { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
  std::string describe() const { return "finite"; }
};
inline FiniteVec3 finiteVec3() { return {}; }

// An int32 array of at most `maxSize` entries, each in [lo, hi].
struct IntsIn {
  size_t maxSize;
  int32_t lo, hi;
  bool operator()(const std::vector<int32_t>& v) const {
    if (v.size() > maxSize) return false;
    for (int32_t x : v)
      if (x < lo || x > hi) return false;
    return true;
  }
  std::string describe() const {
    return "at most " + std::to_string(maxSize) + " entries in " + std::to_string(lo) + ".." + std::to_string(hi);
  }
};

// Anything of the argument's type (a visible "not checked").
struct Any {
  template <class T>
  bool operator()(const T&) const { return true; }
  std::string describe() const { return "any"; }
};

}  // namespace bh::net::rpc
