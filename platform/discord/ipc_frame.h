#pragma once
// The local Discord client's IPC framing: each frame is a little-endian
// uint32 opcode, a little-endian uint32 body length and a UTF-8 JSON body.
// FrameReader reassembles frames from bytes that arrive in pieces of any
// size; a length over the limit or an unknown opcode poisons the stream
// (the framing cannot be trusted after it), so the connection is dropped.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bh::discord {

enum class Opcode : uint32_t { Handshake = 0, Frame = 1, Close = 2, Ping = 3, Pong = 4 };

inline constexpr size_t kFrameHeaderBytes = 8;
// Far above anything the client sends (READY with the user is about 1 KB).
inline constexpr uint32_t kMaxFrameBody = 64 * 1024;

struct Frame {
  Opcode opcode = Opcode::Frame;
  std::string body;
};

// Header and body, ready to be written.
std::string encodeFrame(Opcode opcode, std::string_view body);

class FrameReader {
 public:
  explicit FrameReader(uint32_t maxBody = kMaxFrameBody) : maxBody_(maxBody) {}

  // Appends received bytes.
  void feed(const char* data, size_t size) { buffer_.append(data, size); }
  // The next complete frame, if one has arrived. Nothing more once the
  // stream is broken.
  std::optional<Frame> next();
  // Why the stream can no longer be read (empty while it is fine).
  const std::string& error() const { return error_; }
  bool broken() const { return !error_.empty(); }
  void reset() {
    buffer_.clear();
    error_.clear();
  }

 private:
  uint32_t maxBody_;
  std::string buffer_;
  std::string error_;
};

}  // namespace bh::discord
