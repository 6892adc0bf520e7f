#pragma once
// A non-blocking Unix domain socket to the local Discord client. Nothing here
// ever waits: connecting tries each candidate path once, reads take what has
// arrived, writes keep what the socket would not take for the next flush.
#include <cstddef>
#include <string>
#include <vector>

namespace bh::discord {

// Where the client listens: discord-ipc-0 … discord-ipc-9 under
// $XDG_RUNTIME_DIR, $TMPDIR, /tmp, each also in the snap and flatpak
// sub-folders, in that order (paths too long for a socket address are left out).
std::vector<std::string> defaultSocketPaths();
// The same names under the given folders.
std::vector<std::string> socketPathsIn(const std::vector<std::string>& folders);

class IpcSocket {
 public:
  IpcSocket() = default;
  ~IpcSocket() { close(); }
  IpcSocket(const IpcSocket&) = delete;
  IpcSocket& operator=(const IpcSocket&) = delete;

  // Connects to the first path that accepts; false when none does.
  bool connect(const std::vector<std::string>& paths);
  bool isOpen() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }
  void close();

  enum class Io { Ok, Closed, Failed };
  // Appends whatever has arrived to `out` (nothing when nothing has).
  // Closed: the peer closed its end; Failed: a socket error (see error()).
  Io read(std::string& out);
  // Queues the bytes and writes as much as the socket takes.
  Io write(const std::string& bytes);
  // Writes what earlier writes left over.
  Io flush();
  size_t pendingBytes() const { return outgoing_.size(); }
  const std::string& error() const { return error_; }

 private:
  int fd_ = -1;
  std::string path_;
  std::string outgoing_;
  std::string error_;
};

}  // namespace bh::discord
