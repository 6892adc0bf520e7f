#pragma once
// A stand-in for the local Discord client in tests: a real listening Unix
// socket named discord-ipc-N in a folder, served on the test's own thread
// by poll() (no threads, so a test drives both ends frame by frame). It
// answers the handshake with READY and every command with its answer, and
// keeps what it received.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bh::test {

class FakeDiscord {
 public:
  explicit FakeDiscord(std::filesystem::path folder, int index = 0);
  ~FakeDiscord();
  FakeDiscord(const FakeDiscord&) = delete;
  FakeDiscord& operator=(const FakeDiscord&) = delete;

  const std::filesystem::path& socketPath() const { return path_; }

  // Accepts a waiting connection, reads what arrived and answers it.
  void poll();
  bool hasClient() const { return client_ >= 0; }
  // Connections accepted so far.
  int accepted() const { return accepted_; }

  // Answers: READY to the handshake (off: the handshake goes unanswered),
  // errors instead of answers to SET_ACTIVITY.
  bool answerHandshake = true;
  bool refuseActivities = false;

  // Everything received, in order: {"op": n, "body": parsed json}.
  std::vector<nlohmann::json> received;
  std::string clientId;              // from the last handshake
  std::vector<nlohmann::json> activities;  // the "activity" of each SET_ACTIVITY
  std::vector<nlohmann::json> setActivityArgs;
  bool subscribedToJoin = false;
  int pongs = 0;
  std::string lastPongBody;

  // Sends raw bytes / a frame / a join invitation to the connected game.
  void sendRaw(const std::string& bytes);
  void sendFrame(uint32_t opcode, const std::string& body);
  void sendJoin(const std::string& secret);
  // Closes the game's connection (the listening socket stays).
  void closeClient();
  // Stops listening and removes the socket file (as a client that quits).
  void stopListening();

  static std::string frameBytes(uint32_t opcode, const std::string& body);

 private:
  void handle(uint32_t opcode, const std::string& body);

  std::filesystem::path path_;
  int listener_ = -1;
  int client_ = -1;
  int accepted_ = 0;
  std::string inbox_;
};

// A fresh empty folder, removed at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace bh::test
