#pragma once
// Encoding and checked decoding of the messages declared in messages.h.
// A packet is a sequence of encoded messages; the decoder validates the type
// and range of every field of every message before anything is handed on,
// and a packet with any malformed message is rejected whole.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/net/messages.h"

namespace bh::net {

// Appends one encoded message to `out`.
template <class M>
void encode(const M& message, Bytes& out);

template <class M>
Bytes encoded(const M& message) {
  Bytes out;
  encode(message, out);
  return out;
}

struct DecodeError {
  int messageId = -1;  // -1 when the id itself could not be read
  std::string message;  // message name, when known
  std::string field;    // field path, when known
  std::string reason;
  std::string text() const;
};

// Decodes every message of a packet that arrived on `channel`; each message
// must be of the given direction and belong to that channel. On failure
// `out` is left empty and `error` says why.
bool decodeToServer(std::span<const uint8_t> packet, Channel channel,
                    std::vector<msg::ToServer>& out, DecodeError& error);
bool decodeToClient(std::span<const uint8_t> packet, Channel channel,
                    std::vector<msg::ToClient>& out, DecodeError& error);

// The message id and name of a decoded message.
uint16_t messageId(const msg::ToServer& m);
uint16_t messageId(const msg::ToClient& m);
const char* messageName(const msg::ToServer& m);
const char* messageName(const msg::ToClient& m);

// The message table in Markdown (id, name, direction, channel, fields with
// types and ranges), as docs/protocol.md carries it.
std::string describeProtocol();

}  // namespace bh::net
