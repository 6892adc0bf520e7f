// Records a real session on loopback as seed corpora for the fuzz targets:
// three clients connect, meet in the lobby, make and join a room, write
// properties of every value kind, create and destroy objects, call, stream,
// load a scene and leave. What the server receives becomes fuzz_server's
// input, what each client receives fuzz_client's, and every packet alone a
// fuzz_decoder input.
// Usage: bh_fuzz_corpus OUTPUT_DIR
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/client_session.h"
#include "server/server.h"

namespace {

using namespace bh;
using namespace bh::net;
namespace fs = std::filesystem;

// A record is the header byte, the length with its low byte first, then the packet: 300 bytes
// (0x012C) are stored as header, 0x2C, 0x01 and the 300 bytes. The length has only two bytes, so a
// longer packet is cut at 65535 and the stored length still matches what follows it.
void appendRecord(Bytes& out, uint8_t header, std::span<const uint8_t> packet) {
  const size_t n = std::min<size_t>(packet.size(), 0xFFFF);
  out.push_back(header);
  out.push_back(uint8_t(n & 0xFF));
  out.push_back(uint8_t(n >> 8));
  out.insert(out.end(), packet.begin(), packet.begin() + static_cast<std::ptrdiff_t>(n));
}

void write(const fs::path& file, const Bytes& bytes) {
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bh_fuzz_corpus OUTPUT_DIR\n");
    return 2;
  }
  const fs::path out = argv[1];
  for (const char* d : {"server", "client", "decoder"}) fs::create_directories(out / d);

  std::map<uint64_t, uint32_t> clientNumber;  // server client id -> 0..3
  Bytes serverInput;
  std::vector<Bytes> decoderInputs;
  server::ServerConfig config;
  config.port = 0;
  config.logLevel = server::LogLevel::Off;
  config.countersIntervalSeconds = 0;
  config.roomListIntervalSeconds = 0;
  config.packetHook = [&](uint64_t id, Channel channel, std::span<const uint8_t> packet) {
    // The size is taken before the insertion, so the first three ids get 0, 1 and 2, and a known
    // id keeps its number. Masking with 3 leaves bit 2 free for the channel: client 2 on the
    // stream channel gives the header 2 | 4 = 6.
    const uint32_t n = clientNumber.emplace(id, uint32_t(clientNumber.size() & 3)).first->second;
    appendRecord(serverInput, uint8_t(n | (channel == Channel::Stream ? 4 : 0)), packet);
    // A decoder input is one channel byte and the bare packet. It needs no length because each
    // goes to a file of its own.
    Bytes d{uint8_t(channel == Channel::Stream ? 1 : 0)};
    d.insert(d.end(), packet.begin(), packet.end());
    decoderInputs.push_back(std::move(d));
  };
  server::Server server(config);
  std::string error;
  if (!server.start(error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }

  struct Player {
    ClientSession session;
    Bytes received;
  };
  // Each hook keeps a raw pointer to its Player, so the players live on the heap and stay put when
  // the vector grows. Declared after decoderInputs, they are also destroyed before the vector
  // their hooks append to.
  std::vector<std::unique_ptr<Player>> players;
  for (int i = 0; i < 3; ++i) {
    auto p = std::make_unique<Player>();
    Player* raw = p.get();
    p->session.setPacketHook([raw, &decoderInputs](Channel channel, std::span<const uint8_t> packet) {
      appendRecord(raw->received, channel == Channel::Stream ? 1 : 0, packet);
      Bytes d{uint8_t(channel == Channel::Stream ? 1 : 0)};
      d.insert(d.end(), packet.begin(), packet.end());
      decoderInputs.push_back(std::move(d));
    });
    p->session.setNickname("player" + std::to_string(i));
    ConnectSettings s;
    s.port = server.port();
    if (!p->session.connect(s, "1.0")) return 1;
    players.push_back(std::move(p));
  }
  // Server and clients share this thread and move only when polled, so each step of the session
  // below needs a pump before the next one can rely on its result.
  auto pump = [&](double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      server.poll(1);
      for (auto& p : players) p->session.poll(0);
    }
  };
  pump(0.3);
  ClientSession& a = players[0]->session;
  ClientSession& b = players[1]->session;
  ClientSession& c = players[2]->session;
  for (auto& p : players) p->session.joinLobby();
  pump(0.1);
  RoomOptions ro;
  ro.customProperties = {{"state", std::string("in lobby")}, {"round", int32_t{0}}, {"map", int32_t{1}}};
  ro.lobbyProperties = {"state", "round"};
  a.createRoom("fuzz-room", ro);
  pump(0.2);
  b.joinRoom("fuzz-room");
  // fuzz-room is the only room here, so the random join leads to it as well.
  c.joinRandomRoom();
  pump(0.3);
  a.setRoomProperties({{"state", std::string("in game")},
                       {"timeleftgo", 15.5f},
                       {"OBSTACLE_DOOR_01", true},
                       {"spawn", glm::vec3(1, 2, 3)},
                       {"facing", glm::quat(1, 0, 0, 0)},
                       {"slots", std::vector<int32_t>{1, 2, 3}},
                       {"host", PlayerRef{1}},
                       {"gone", std::monostate{}}});
  b.setPlayerProperties(b.localActor(), {{"ready", true}, {"rank", int32_t{7}}, {"ping", 42.f}});
  a.setPlayerProperties(c.localActor(), {{"sp", int32_t{2}}});
  a.loadScene(2);
  pump(0.2);
  const int32_t player = a.instantiate("Player", {1, 0, 2}, glm::quat(1, 0, 0, 0), false);
  a.instantiate("Robot", {4, 0, 4}, glm::quat(0.7071f, 0, 0.7071f, 0), true);
  // No pump has run since instantiate, so the call names the new object by the negated return
  // value instead of a view id from the server.
  a.rpc(-player, "NPCW", RpcTarget::All, {int32_t{3}});
  pump(0.2);
  // Counts on the server numbering the objects in the order they were asked for: the Player gets
  // the first dynamic id and the Robot the one after it.
  const int32_t view = kFirstDynamicViewId;
  b.rpc(view, "NPlayerShot", RpcTarget::Others, {glm::vec3(1, 2, 3), glm::vec3(0, 1, 0)});
  c.rpc(view + 1, "RegisterRobotDamage", RpcTarget::MasterClient, {12.5f, true});
  b.rpc(5, "RPCmsg", RpcTarget::All, {std::string("bob"), std::string("hello")});
  for (uint16_t s = 1; s < 6; ++s) a.stream(view, s, Bytes{1, 2, 3, uint8_t(s)});
  a.setRoomOpen(false);
  a.setRoomVisible(false);
  pump(0.2);
  a.destroy(view + 1);
  b.setNickname("bobby");
  pump(0.2);
  a.leaveRoom();
  pump(0.2);
  c.leaveRoom();
  b.disconnect();
  pump(0.3);

  write(out / "server" / "session", serverInput);
  for (size_t i = 0; i < players.size(); ++i) write(out / "client" / ("session-" + std::to_string(i)), players[i]->received);
  for (size_t i = 0; i < decoderInputs.size(); ++i) write(out / "decoder" / ("packet-" + std::to_string(i)), decoderInputs[i]);
  std::printf("recorded %zu server bytes, %zu packets\n", serverInput.size(), decoderInputs.size());
  // Stopping comes last: the files are written and the clients are no longer polled, so its
  // messages stay out of the corpus.
  server.stop("done", 100);
  return 0;
}
