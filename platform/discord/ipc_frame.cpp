/*
 * Packs an opcode and a body into wire bytes and cuts the received byte stream back into frames.
 * Each next() call takes at most one frame off the front of buffer_, so a caller repeats it until
 * nullopt and then asks broken() whether the stream is bad or just incomplete.
 */
#include "platform/discord/ipc_frame.h"

namespace bh::discord {

namespace {

void putLe32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

uint32_t getLe32(const char* p) {
  // Unsigned bytes keep values from 0x80 up from sign-extending into the higher bits.
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return static_cast<uint32_t>(u[0]) | static_cast<uint32_t>(u[1]) << 8 | static_cast<uint32_t>(u[2]) << 16 |
         static_cast<uint32_t>(u[3]) << 24;
}

}  // namespace

std::string encodeFrame(Opcode opcode, std::string_view body) {
  std::string out;
  out.reserve(kFrameHeaderBytes + body.size());
  putLe32(out, static_cast<uint32_t>(opcode));
  putLe32(out, static_cast<uint32_t>(body.size()));
  out.append(body);
  return out;
}

std::optional<Frame> FrameReader::next() {
  if (broken() || buffer_.size() < kFrameHeaderBytes) return std::nullopt;
  const uint32_t op = getLe32(buffer_.data());
  const uint32_t length = getLe32(buffer_.data() + 4);
  if (op > static_cast<uint32_t>(Opcode::Pong)) {
    error_ = "unknown opcode " + std::to_string(op);
    return std::nullopt;
  }
  if (length > maxBody_) {
    error_ = "frame of " + std::to_string(length) + " bytes is over the limit of " + std::to_string(maxBody_);
    return std::nullopt;
  }
  // With length 5, 12 buffered bytes are one short, so the header stays and is parsed again next
  // time.
  if (buffer_.size() < kFrameHeaderBytes + length) return std::nullopt;
  Frame frame{static_cast<Opcode>(op), buffer_.substr(kFrameHeaderBytes, length)};
  buffer_.erase(0, kFrameHeaderBytes + length);
  return frame;
}

}  // namespace bh::discord
