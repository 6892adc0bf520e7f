// The message schema and its checked decoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/net/codec.h"
#include "platform/net/stream.h"

namespace bh::net {
namespace {

// Decodes a packet that must hold exactly one message. It uses EXPECT because ASSERT needs a
// function returning void. After a failure the caller gets a default message, and its std::get
// throws if that is of another type.
msg::ToServer decodeOne(const Bytes& b, Channel c = Channel::Reliable) {
  std::vector<msg::ToServer> out;
  DecodeError e;
  EXPECT_TRUE(decodeToServer(b, c, out, e)) << e.text();
  EXPECT_EQ(out.size(), 1u);
  return out.empty() ? msg::ToServer{} : out[0];
}

TEST(Codec, EveryValueKindSurvivesARoundTrip) {
  msg::Rpc rpc;
  rpc.view = -17;
  rpc.method = "NPlayerShot";
  rpc.target = RpcTarget::MasterClient;
  // One argument for each kind of value, including the empty one. The quaternion has unit length
  // (4 x 0.25 = 1).
  rpc.args = {std::monostate{}, true, int32_t{-5}, 2.5f, 3.f /* integral: still a float32 */, std::string("héllo"),
              glm::vec3(1, -2, 3.5f), glm::quat(0.5f, 0.5f, 0.5f, 0.5f), std::vector<int32_t>{1, 2, 3}, PlayerRef{4}};
  const auto back = std::get<msg::Rpc>(decodeOne(encoded(rpc)));
  EXPECT_EQ(back.view, -17);
  EXPECT_EQ(back.method, "NPlayerShot");
  EXPECT_EQ(back.target, RpcTarget::MasterClient);
  // The sizes must match before the loop, which indexes both lists by the same number.
  ASSERT_EQ(back.args.size(), rpc.args.size());
  for (size_t i = 0; i < rpc.args.size(); ++i) EXPECT_EQ(back.args[i], rpc.args[i]) << i;
  // Index 4 is the 3.f above. It has to come back as a float and not turn into an int32 because
  // its value is whole.
  EXPECT_EQ(kindOf(back.args[4]), ValueKind::Float);
}

// The three refusals of a room operation share their fields; on the wire
// each is still [id, cause, text] under its own id, byte for byte.
TEST(Codec, TheRoomFailuresKeepTheirBytesAndDecodeToTheirOwnKind) {
  // In MessagePack 0x93 opens an array of three and 0xA4 a text of four bytes. Ids 120 to 122 are
  // below 128, so each fits in a single byte without a type prefix.
  const auto wire = [](uint8_t id) { return Bytes{0x93, id, 0x03, 0xA4, 'f', 'u', 'l', 'l'}; };
  EXPECT_EQ(encoded(msg::CreateRoomFailed{{RoomFailure::Full, "full"}}), wire(120));
  EXPECT_EQ(encoded(msg::JoinRoomFailed{{RoomFailure::Full, "full"}}), wire(121));
  EXPECT_EQ(encoded(msg::JoinRandomFailed{{RoomFailure::Full, "full"}}), wire(122));

  const auto decoded = [](const Bytes& b) {
    std::vector<msg::ToClient> out;
    DecodeError e;
    EXPECT_TRUE(decodeToClient(b, Channel::Reliable, out, e)) << e.text();
    return out.empty() ? msg::ToClient{} : out[0];
  };
  // The three packets differ only in the id byte, so that byte alone must choose the message type.
  const msg::ToClient create = decoded(wire(120)), join = decoded(wire(121)), random = decoded(wire(122));
  ASSERT_TRUE(std::holds_alternative<msg::CreateRoomFailed>(create));
  ASSERT_TRUE(std::holds_alternative<msg::JoinRoomFailed>(join));
  ASSERT_TRUE(std::holds_alternative<msg::JoinRandomFailed>(random));
  EXPECT_EQ(std::get<msg::JoinRoomFailed>(join).cause, RoomFailure::Full);
  EXPECT_EQ(std::get<msg::JoinRoomFailed>(join).text, "full");

  // A cause past the last one is refused by the shared part as by each before.
  std::vector<msg::ToClient> out;
  DecodeError e;
  // The empty text 0xA0 is not the reason for the refusal: the error has to name the cause field.
  EXPECT_FALSE(decodeToClient(Bytes{0x93, 122, 0x08, 0xA0}, Channel::Reliable, out, e));
  EXPECT_NE(e.text().find("cause"), std::string::npos) << e.text();
}

TEST(Codec, FloatsTravelAsFloat32WhateverTheirValue) {
  // 2^64 is a float32; an encoder that wrote integral floats as integers
  // would have to convert it to an integer first, which is undefined.
  const float huge = 18446744073709551616.f;
  // The three values are a float too large for any 64-bit integer, a whole number, and negative
  // zero, whose sign is easily lost.
  msg::Rpc rpc{1, "m", RpcTarget::All, {huge, 3.f, -0.f}};
  const Bytes b = encoded(rpc);
  // 0xca marks a float32, followed by its bits with the high byte first. In 0x5f800000 the
  // exponent field is 191, and 191 - 127 = 64, hence 2^64; 0x40400000 is 3.
  const Bytes hugeBits{0xca, 0x5f, 0x80, 0x00, 0x00}, threeBits{0xca, 0x40, 0x40, 0x00, 0x00};
  EXPECT_NE(std::search(b.begin(), b.end(), hugeBits.begin(), hugeBits.end()), b.end());
  EXPECT_NE(std::search(b.begin(), b.end(), threeBits.begin(), threeBits.end()), b.end());
  const auto back = std::get<msg::Rpc>(decodeOne(b));
  EXPECT_EQ(back.args, rpc.args);
  // The comparison above takes -0 and 0 as equal. Encoding again and comparing bytes also catches
  // a decoder that drops the sign.
  EXPECT_EQ(encoded(back), b);
}

TEST(Codec, SeveralMessagesInOnePacketDecodeInOrder) {
  // encode() appends to the buffer, so the three messages lie back to back with nothing added
  // between them here.
  Bytes packet = encoded(msg::JoinLobby{});
  encode(msg::SetNickname{"ann"}, packet);
  encode(msg::JoinRandomRoom{}, packet);
  std::vector<msg::ToServer> out;
  DecodeError e;
  ASSERT_TRUE(decodeToServer(packet, Channel::Reliable, out, e)) << e.text();
  ASSERT_EQ(out.size(), 3u);
  EXPECT_TRUE(std::holds_alternative<msg::JoinLobby>(out[0]));
  EXPECT_EQ(std::get<msg::SetNickname>(out[1]).nickname, "ann");
  EXPECT_TRUE(std::holds_alternative<msg::JoinRandomRoom>(out[2]));
}

TEST(Codec, NestedListsOfTheServerSurviveARoundTrip) {
  msg::JoinedRoom j;
  j.name = "r";
  j.actor = 2;
  j.master = 1;
  j.maxPlayers = 4;
  // One player has properties and an empty user id, the other the reverse, so empty and filled
  // fields are both covered inside the nested list.
  j.players = {{1, "a", "", {{"ready", true}}}, {2, "b", "uid", {}}};
  j.lobbyProperties = {"state"};
  j.scene = 2;
  Bytes b = encoded(j);
  std::vector<msg::ToClient> out;
  DecodeError e;
  ASSERT_TRUE(decodeToClient(b, Channel::Reliable, out, e)) << e.text();
  const auto& back = std::get<msg::JoinedRoom>(out[0]);
  ASSERT_EQ(back.players.size(), 2u);
  EXPECT_TRUE(getBool(back.players[0].properties, "ready"));
  EXPECT_EQ(back.players[1].userId, "uid");
  EXPECT_EQ(back.scene, 2);
}

// One packet that must be refused. reasonPart is only a piece of the expected error text, so the
// wording around it can change freely.
struct BadCase {
  const char* what;
  Bytes packet;
  Channel channel;
  const char* reasonPart;
};

// Builds the bytes by hand because a typed value always carries a matching kind, and these cases
// need kinds and data that disagree. The argument is the whole [kind, data] pair.
Bytes withRawValue(std::initializer_list<uint8_t> value) {
  // SetRoomProperties {"k": value}: [20, {"k": value}]
  Bytes b{0x92, 0x14, 0x81, 0xa1, 'k'};
  b.insert(b.end(), value);
  return b;
}

TEST(Codec, MalformedInputIsRejectedWithTheReason) {
  // Exactly at the limit, so it must pass; the table holds the same name one character longer.
  // Together they pin the boundary.
  Bytes longName = encoded(msg::JoinRoom{std::string(limits::kRoomName, 'x')});
  msg::Stream bigStream{5, 1, Bytes(limits::kStreamPayload + 1, 0)};
  msg::CreateRoom badMax;
  badMax.maxPlayers = limits::kRoomPlayers + 1;
  msg::Instantiate nanPos;
  nanPos.requestId = 1;
  nanPos.path = "P";
  nanPos.position = {0.f, std::nanf(""), 0.f};
  // Starts from the NaN message and repairs the position, which leaves the rotation as the only
  // wrong field. Otherwise the position could be refused first and hide the quaternion check.
  msg::Instantiate zeroRot = nanPos;
  zeroRot.position = {0.f, 0.f, 0.f};
  zeroRot.rotation = glm::quat(0.f, 0.f, 0.f, 0.f);
  // Some bytes worked out: 0xcd 0x03 0xe7 is id 999. 0xe2 opens a three-byte character, but 0x28
  // cannot continue one, and 0xc0 0xaf is a two-byte spelling of a slash, which UTF-8 forbids. The
  // 0xcf value is 2^32, one past what 32 bits hold. The 0xcb double is 2^128, just beyond the
  // float32 range. The oversized stream payload is expected to fail with the msgpack reason, not
  // with "too long".
  const std::vector<BadCase> cases = {
      {"empty", {}, Channel::Reliable, "empty"},
      {"not msgpack", {0xc1}, Channel::Reliable, "msgpack"},
      {"not an array", {0x05}, Channel::Reliable, "array"},
      {"unknown id", {0x91, 0xcd, 0x03, 0xe7}, Channel::Reliable, "unknown message id"},
      {"a server message", encoded(msg::Welcome{}), Channel::Reliable, "unknown message id"},
      {"wrong channel", encoded(msg::JoinLobby{}), Channel::Stream, "channel"},
      {"missing field", {0x91, 0x0b}, Channel::Reliable, "fields"},
      {"extra field", {0x93, 0x0b, 0xa1, 'x', 0x00}, Channel::Reliable, "fields"},
      {"wrong type", {0x92, 0x0b, 0x05}, Channel::Reliable, "text"},
      {"name too long", encoded(msg::JoinRoom{std::string(limits::kRoomName + 1, 'x')}), Channel::Reliable, "too long"},
      {"name too short", encoded(msg::JoinRoom{""}), Channel::Reliable, "too short"},
      {"bad utf-8", {0x92, 0x0b, 0xa2, 0xe2, 0x28}, Channel::Reliable, "UTF-8"},
      {"overlong utf-8", {0x92, 0x0b, 0xa2, 0xc0, 0xaf}, Channel::Reliable, "UTF-8"},
      {"nul in text", {0x92, 0x0b, 0xa2, 'a', 0x00}, Channel::Reliable, "UTF-8"},
      {"out of range", encoded(badMax), Channel::Reliable, "range"},
      {"payload too long", encoded(bigStream), Channel::Stream, "msgpack"},
      {"non-finite position", encoded(nanPos), Channel::Reliable, "finite"},
      {"zero quaternion", encoded(zeroRot), Channel::Reliable, "quaternion"},
      {"unknown value kind", withRawValue({0x92, 0x09, 0x00}), Channel::Reliable, "kind"},
      // 259 is 3 (float) modulo 256: kinds are compared whole.
      {"value kind past 8 bits", withRawValue({0x92, 0xcd, 0x01, 0x03, 0xca, 0x3f, 0x80, 0, 0}), Channel::Reliable, "kind"},
      {"negative value kind", withRawValue({0x92, 0xff, 0xca, 0x3f, 0x80, 0, 0}), Channel::Reliable, "kind"},
      {"float beyond float32", withRawValue({0x92, 0x03, 0xcb, 0x47, 0xf0, 0, 0, 0, 0, 0, 0}), Channel::Reliable, "finite"},
      {"value of the wrong kind", withRawValue({0x92, 0x02, 0xa1, 'x'}), Channel::Reliable, "int32"},
      {"int beyond 32 bits", withRawValue({0x92, 0x02, 0xcf, 0, 0, 0, 1, 0, 0, 0, 0}), Channel::Reliable, "int32"},
      {"vec3 of two", withRawValue({0x92, 0x05, 0x92, 0x00, 0x00}), Channel::Reliable, "3 finite floats"},
      {"duplicate key", {0x92, 0x14, 0x82, 0xa1, 'k', 0x92, 0x01, 0xc3, 0xa1, 'k', 0x92, 0x01, 0xc2}, Channel::Reliable, "duplicate"},
      {"empty key", {0x92, 0x14, 0x81, 0xa0, 0x92, 0x01, 0xc3}, Channel::Reliable, "too short"},
      {"good then bad", [] {
         // The first message is valid on its own; 0xc1 is the one byte MessagePack never uses. The
         // packet must be refused as a whole.
         Bytes b = encoded(msg::JoinLobby{});
         b.push_back(0xc1);
         return b;
       }(), Channel::Reliable, "msgpack"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<msg::ToServer> out;
    DecodeError e;
    EXPECT_FALSE(decodeToServer(c.packet, c.channel, out, e));
    // Decoding is all or nothing: even when an earlier message in the packet was good, the caller
    // must not act on half of it.
    EXPECT_TRUE(out.empty()) << "a rejected packet yields nothing";
    EXPECT_NE(e.text().find(c.reasonPart), std::string::npos) << e.text();
  }
  // The long-but-allowed name passes.
  EXPECT_EQ(std::get<msg::JoinRoom>(decodeOne(longName)).name.size(), size_t(limits::kRoomName));
}

TEST(Codec, TheProtocolDocumentCarriesTheCurrentMessageTable) {
  // The path starts at the source directory set by the build, so the test does not depend on where
  // it is run from.
  std::ifstream in(std::string(BH_SOURCE_DIR) + "/docs/protocol.md");
  ASSERT_TRUE(in.good()) << "docs/protocol.md is missing";
  std::stringstream ss;
  ss << in.rdbuf();
  // The whole table is searched for as one piece of text. A single changed character inside it
  // fails the test, while the prose around it may change.
  EXPECT_NE(ss.str().find(describeProtocol()), std::string::npos)
      << "docs/protocol.md is out of date; paste in the output of `bolthaven-server --print-protocol`";
}

TEST(StreamPayload, ReadsBackWhatWasWrittenAndFailsSafelyOnDamage) {
  StreamWriter w;
  w.write(glm::vec3(1, 2, 3));
  w.write(glm::quat(1, 0, 0, 0));
  w.write(int32_t{-7});
  w.write(true);
  // The values must be read in the order in which they were written.
  StreamReader r(w.bytes());
  EXPECT_EQ(r.readVec3(), glm::vec3(1, 2, 3));
  EXPECT_EQ(r.readQuat(), glm::quat(1, 0, 0, 0));
  EXPECT_EQ(r.readInt(), -7);
  EXPECT_TRUE(r.readBool());
  EXPECT_FALSE(r.failed());

  // Cuts the payload inside the first vector. The reader must return a zero vector rather than the
  // part it could read, and remember the failure.
  Bytes shortPayload(w.bytes().begin(), w.bytes().begin() + 8);
  StreamReader truncated(shortPayload);
  EXPECT_EQ(truncated.readVec3(), glm::vec3(0.f));
  EXPECT_TRUE(truncated.failed());

  StreamWriter nan;
  // The writer takes NaN as it is. The check sits on the reading side, which returns 0 and reports
  // failure, so a handler never receives the NaN.
  nan.write(std::nanf(""));
  StreamReader bad(nan.bytes());
  EXPECT_EQ(bad.readFloat(), 0.f);
  EXPECT_TRUE(bad.failed());
}

TEST(StreamPayload, SequenceNumbersCompareAcrossTheWrap) {
  struct Case { uint16_t a, b; bool newer; };
  // Differences are taken modulo 65536: 0 - 65535 gives 1 and 100 - 65000 gives 636, both small
  // steps forward, while 65535 - 0 gives 65535, a step back. Equal numbers are not newer, so a
  // repeated update counts as old.
  for (const Case& c : {Case{2, 1, true}, Case{1, 2, false}, Case{1, 1, false}, Case{0, 65535, true},
                        Case{65535, 0, false}, Case{100, 65000, true}}) {
    EXPECT_EQ(sequenceNewer(c.a, c.b), c.newer) << c.a << " vs " << c.b;
  }
}

}  // namespace
}  // namespace bh::net
