#pragma once
// The payload of a state stream: the observed components write their state
// in a fixed order and read it back in the same order. Little-endian, no
// padding. Reading past the end or a non-finite float marks the reader
// failed and yields zeros, so a damaged update can never reach game state.
#include <cmath>
#include <cstdint>
#include <cstring>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/net/protocol.h"

namespace bh::net {

class StreamWriter {
 public:
  void write(int32_t v) { put(&v, 4); }
  void write(float v) { put(&v, 4); }
  void write(bool v) {
    const uint8_t b = v ? 1 : 0;
    put(&b, 1);
  }
  void write(const glm::vec3& v) {
    write(v.x);
    write(v.y);
    write(v.z);
  }
  void write(const glm::quat& q) {
    write(q.x);
    write(q.y);
    write(q.z);
    write(q.w);
  }
  const Bytes& bytes() const { return bytes_; }
  Bytes& bytes() { return bytes_; }
  void clear() { bytes_.clear(); }

 private:
  void put(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    bytes_.insert(bytes_.end(), b, b + n);
  }
  Bytes bytes_;
};

class StreamReader {
 public:
  StreamReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  explicit StreamReader(const Bytes& b) : StreamReader(b.data(), b.size()) {}

  int32_t readInt() {
    int32_t v = 0;
    take(&v, 4);
    return v;
  }
  float readFloat() {
    float v = 0;
    take(&v, 4);
    if (!std::isfinite(v)) {
      failed_ = true;
      return 0.f;
    }
    return v;
  }
  bool readBool() {
    uint8_t b = 0;
    take(&b, 1);
    return b != 0;
  }
  glm::vec3 readVec3() {
    const float x = readFloat(), y = readFloat(), z = readFloat();
    return failed_ ? glm::vec3(0.f) : glm::vec3(x, y, z);
  }
  glm::quat readQuat() {
    const float x = readFloat(), y = readFloat(), z = readFloat(), w = readFloat();
    const float n = std::sqrt(x * x + y * y + z * z + w * w);
    if (failed_ || n < 0.5f || n > 2.f) {
      failed_ = true;
      return glm::quat(1.f, 0.f, 0.f, 0.f);
    }
    return glm::quat(w / n, x / n, y / n, z / n);
  }
  bool failed() const { return failed_; }
  size_t remaining() const { return size_ - pos_; }

 private:
  void take(void* out, size_t n) {
    if (failed_ || size_ - pos_ < n) {
      failed_ = true;
      return;
    }
    std::memcpy(out, data_ + pos_, n);
    pos_ += n;
  }
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  bool failed_ = false;
};

// Whether sequence number `a` is newer than `b`, across the 16-bit wrap.
inline bool sequenceNewer(uint16_t a, uint16_t b) { return static_cast<int16_t>(static_cast<uint16_t>(a - b)) > 0; }

}  // namespace bh::net
