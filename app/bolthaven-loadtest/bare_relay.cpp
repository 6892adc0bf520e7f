/*
 * Runs a minimal ENet server on its own thread that passes each packet to the other members of the
 * sender's group, as a yardstick for the real service. start binds to loopback and hands the host
 * to the thread; from then on only run uses it, until stop raises the flag, joins the thread and
 * destroys the host. A peer enters a group with an eight-byte packet, "JOIN" plus a 32-bit group
 * number, and before that its packets are dropped.
 */
#include <enet/enet.h>
#include <time.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "app/bolthaven-loadtest/load.h"

namespace bh::load {

double threadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

BareRelay::~BareRelay() { stop(); }

bool BareRelay::start(uint16_t port, size_t peers, std::string& error) {
  enet_initialize();
  ENetAddress a{};
  enet_address_set_host_ip(&a, "127.0.0.1");
  a.port = port;
  ENetHost* host = enet_host_create(&a, peers, 2, 0, 0);
  if (!host) {
    error = "the bare relay cannot bind";
    return false;
  }
  // With port 0 the system picks the port, so the real one is read back from the socket.
  ENetAddress bound{};
  enet_socket_get_address(host->socket, &bound);
  port_ = bound.port;
  host_ = host;
  stop_ = false;
  thread_ = std::thread([this] { run(); });
  return true;
}

void BareRelay::stop() {
  if (!thread_.joinable()) return;
  stop_ = true;
  thread_.join();
  enet_host_destroy(static_cast<ENetHost*>(host_));
  host_ = nullptr;
}

void BareRelay::run() {
  auto* host = static_cast<ENetHost*>(host_);
  std::unordered_map<ENetPeer*, int32_t> groupOf;
  std::unordered_map<int32_t, std::vector<ENetPeer*>> groups;
  auto leave = [&](int32_t group, ENetPeer* peer) {
    auto& g = groups[group];
    g.erase(std::remove(g.begin(), g.end(), peer), g.end());
  };
  const double cpuStart = threadCpuSeconds();
  ENetEvent ev;
  while (!stop_) {
    int r = enet_host_service(host, &ev, 1);
    while (r > 0) {
      if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
        const bool join = ev.packet->dataLength == 8 && std::memcmp(ev.packet->data, "JOIN", 4) == 0;
        auto it = groupOf.find(ev.peer);
        if (join) {
          int32_t group = 0;
          std::memcpy(&group, ev.packet->data + 4, 4);
          if (it != groupOf.end()) leave(it->second, ev.peer);
          groupOf[ev.peer] = group;
          groups[group].push_back(ev.peer);
          // Echoed, so the peer starts its traffic only once it is in the group.
          if (enet_peer_send(ev.peer, 0, ev.packet) != 0) enet_packet_destroy(ev.packet);
        } else if (it == groupOf.end()) {
          enet_packet_destroy(ev.packet);
        } else {
          // One packet, shared by every recipient (ENet counts the references).
          bool sent = false;
          // The send stands left of the ||, so it still runs for later recipients after one has
          // succeeded.
          for (ENetPeer* p : groups[it->second])
            if (p != ev.peer) sent = enet_peer_send(p, ev.channelID, ev.packet) == 0 || sent;
          // ENet frees a queued packet itself once its last reference goes; only a packet that no
          // peer took is freed here.
          if (!sent) enet_packet_destroy(ev.packet);
        }
      } else if (ev.type == ENET_EVENT_TYPE_DISCONNECT) {
        auto it = groupOf.find(ev.peer);
        if (it != groupOf.end()) {
          leave(it->second, ev.peer);
          groupOf.erase(it);
        }
      }
      r = enet_host_check_events(host, &ev);
    }
    enet_host_flush(host);
    // The clock counts the calling thread only, so the relay must publish its own figure for
    // others to read.
    cpuSeconds_ = threadCpuSeconds() - cpuStart;
  }
}

}  // namespace bh::load
