/*
 * Plays the Discord client's side of the local socket protocol for tests, without threads. poll()
 * does all the receiving: it accepts a connection, collects bytes, cuts them into frames and
 * passes them to handle(), which records each message and writes the reply straight away. Tests
 * therefore have to call poll() for anything to happen on this side, and can read the recorded
 * messages afterwards. A temporary folder class supplies a short-lived place for the socket.
 */
#include "tests/platform/discord/fake_discord.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace bh::test {

using Json = nlohmann::json;

namespace {

// Goes through unsigned char so bytes of 0x80 and above are not sign-extended. The top byte is
// widened before the shift because it could overflow an int.
uint32_t le32(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return u[0] | u[1] << 8 | u[2] << 16 | static_cast<uint32_t>(u[3]) << 24;
}

}  // namespace

// A frame is the opcode and the body length, four bytes each and lowest byte first, then the body.
// Opcode 1 with "{}" gives 01 00 00 00 02 00 00 00 7B 7D.
std::string FakeDiscord::frameBytes(uint32_t opcode, const std::string& body) {
  std::string out;
  for (uint32_t v : {opcode, static_cast<uint32_t>(body.size())})
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return out + body;
}

FakeDiscord::FakeDiscord(std::filesystem::path folder, int index)
    : path_(folder / ("discord-ipc-" + std::to_string(index))) {
  listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string p = path_.string();
  // A path exactly as long as the field is refused too, because the terminating zero copied below
  // needs a place.
  if (p.size() >= sizeof(address.sun_path)) throw std::runtime_error("socket path too long: " + p);
  std::memcpy(address.sun_path, p.c_str(), p.size() + 1);
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(listener_, 4) != 0)
    throw std::runtime_error("cannot listen on " + p + ": " + std::strerror(errno));
}

FakeDiscord::~FakeDiscord() {
  closeClient();
  stopListening();
}

void FakeDiscord::stopListening() {
  if (listener_ < 0) return;
  ::close(listener_);
  listener_ = -1;
  // Closing a Unix socket leaves its file behind, and a later bind to the same path would fail.
  std::filesystem::remove(path_);
}

void FakeDiscord::closeClient() {
  if (client_ >= 0) ::close(client_);
  client_ = -1;
  // Half a frame left from this connection would otherwise be read as the start of the next one.
  inbox_.clear();
}

void FakeDiscord::poll() {
  if (client_ < 0 && listener_ >= 0) {
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd >= 0) {
      client_ = fd;
      ++accepted_;
    }
  }
  if (client_ < 0) return;
  char chunk[4096];
  bool closedByGame = false;
  for (;;) {
    const ssize_t n = ::recv(client_, chunk, sizeof(chunk), 0);
    if (n > 0) {
      inbox_.append(chunk, static_cast<size_t>(n));
      continue;
    }
    // Zero means the other end has closed. A negative result, as when the non-blocking socket has
    // nothing left, just ends the reading.
    closedByGame = n == 0;
    break;
  }
  while (inbox_.size() >= 8) {
    const uint32_t op = le32(inbox_.data());
    const uint32_t length = le32(inbox_.data() + 4);
    // The rest of this frame has not arrived; its bytes stay in the inbox for a later poll.
    if (inbox_.size() < 8 + length) break;
    const std::string body = inbox_.substr(8, length);
    // Removed before handling, because handle() may close the connection and clear the inbox.
    inbox_.erase(0, 8 + length);
    handle(op, body);
    if (client_ < 0) return;
  }
  // Done last, so frames sent just before the game closed, such as its goodbye, are still
  // recorded.
  if (closedByGame) closeClient();
}

void FakeDiscord::handle(uint32_t opcode, const std::string& body) {
  // With exceptions off, a body that is not JSON gives a discarded value instead of throwing.
  const Json message = Json::parse(body, nullptr, false);
  received.push_back({{"op", opcode}, {"body", message}});
  if (opcode == 0) {
    clientId = message.value("client_id", std::string());
    if (answerHandshake)
      sendFrame(1, Json{{"cmd", "DISPATCH"},
                        {"evt", "READY"},
                        {"data", {{"v", 1}, {"user", {{"id", "1"}, {"username", "tester"}}}}},
                        {"nonce", nullptr}}
                       .dump());
    return;
  }
  if (opcode == 2) {
    closeClient();
    return;
  }
  if (opcode == 3) {
    sendFrame(4, body);
    return;
  }
  if (opcode == 4) {
    ++pongs;
    lastPongBody = body;
    return;
  }
  const std::string cmd = message.value("cmd", std::string());
  const Json nonce = message.value("nonce", Json());
  if (cmd == "SET_ACTIVITY") {
    setActivityArgs.push_back(message["args"]);
    activities.push_back(message["args"].value("activity", Json()));
    if (refuseActivities)
      sendFrame(1, Json{{"cmd", cmd}, {"evt", "ERROR"}, {"data", {{"code", 4000}, {"message", "nope"}}}, {"nonce", nonce}}
                       .dump());
    else
      sendFrame(1, Json{{"cmd", cmd}, {"evt", nullptr}, {"data", activities.back()}, {"nonce", nonce}}.dump());
  } else if (cmd == "SUBSCRIBE") {
    subscribedToJoin = subscribedToJoin || message.value("evt", std::string()) == "ACTIVITY_JOIN";
    sendFrame(1, Json{{"cmd", cmd}, {"evt", nullptr}, {"data", {{"evt", message.value("evt", "")}}}, {"nonce", nonce}}
                     .dump());
  }
}

void FakeDiscord::sendRaw(const std::string& bytes) {
  if (client_ < 0) return;
  size_t sent = 0;
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise SIGPIPE
    // could end the test process. The loop carries on after a partial send.
    const ssize_t n = ::send(client_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

void FakeDiscord::sendFrame(uint32_t opcode, const std::string& body) { sendRaw(frameBytes(opcode, body)); }

void FakeDiscord::sendJoin(const std::string& secret) {
  sendFrame(1, Json{{"cmd", "DISPATCH"}, {"evt", "ACTIVITY_JOIN"}, {"data", {{"secret", secret}}}, {"nonce", nullptr}}
                   .dump());
}

TempFolder::TempFolder() {
  // Short, so socket paths fit a socket address.
  std::string pattern = "/tmp/bhdc-XXXXXX";
  // mkdtemp writes the generated name over the X characters, so `pattern` holds the real path
  // afterwards.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // The overload with an error code is used so that a failed clean-up doesn't throw out of the
  // destructor.
  std::filesystem::remove_all(path_, ec);
}

}  // namespace bh::test
