/*
 * Builds the list of candidate socket paths and moves bytes over one non-blocking stream socket.
 * connect() walks the list until a path accepts, after which read() drains the input and write()
 * and flush() share outgoing_ for bytes the kernel has not taken yet. A Closed or Failed result
 * leaves the descriptor open, so the caller still has to call close() or connect() again.
 */
#include "platform/discord/ipc_socket.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace bh::discord {

namespace {

constexpr int kSocketCount = 10;
constexpr const char* kSubFolders[] = {"", "snap.discord/", "app/com.discordapp.Discord/"};

std::string withSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder.push_back('/');
  return folder;
}

std::string errnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

// Folder order outranks sub-folder, and sub-folder outranks number: one folder yields up to 30
// paths, its own ten first.
std::vector<std::string> socketPathsIn(const std::vector<std::string>& folders) {
  std::vector<std::string> paths;
  // One byte is kept back for the terminating null that connect() copies along with the path.
  const size_t maxPath = sizeof(sockaddr_un::sun_path) - 1;
  for (const std::string& folder : folders) {
    if (folder.empty()) continue;
    for (const char* sub : kSubFolders)
      for (int i = 0; i < kSocketCount; ++i) {
        std::string path = withSlash(folder) + sub + "discord-ipc-" + std::to_string(i);
        if (path.size() <= maxPath) paths.push_back(std::move(path));
      }
  }
  return paths;
}

std::vector<std::string> defaultSocketPaths() {
  std::vector<std::string> folders;
  for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR"})
    if (const char* v = std::getenv(name); v && *v) folders.emplace_back(v);
  folders.emplace_back("/tmp");
  // The same folder named twice (TMPDIR=/tmp) is tried once.
  std::vector<std::string> unique;
  for (std::string& f : folders) {
    // The slash is added before comparing, so "/tmp" and "/tmp/" count as the same folder.
    f = withSlash(f);
    bool seen = false;
    for (const std::string& u : unique) seen = seen || u == f;
    if (!seen) unique.push_back(f);
  }
  return socketPathsIn(unique);
}

bool IpcSocket::connect(const std::vector<std::string>& paths) {
  close();
  // Stays as the result when no path names a socket; a refused connection replaces it, so the last
  // refusal is what error() reports.
  error_ = "no Discord socket found";
  for (const std::string& path : paths) {
    // Most paths name nothing: a stat is far cheaper than a socket.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) continue;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // Failing to create a socket does not depend on the path, so trying the others would not help.
    if (fd < 0) {
      error_ = errnoText("socket");
      return false;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // A Unix socket connects at once or fails at once; EINPROGRESS would
    // mean a full backlog, which completes (or fails) on the next write.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 || errno == EINPROGRESS ||
        errno == EAGAIN) {
      fd_ = fd;
      path_ = path;
      error_.clear();
      return true;
    }
    // The text is taken before ::close, which may overwrite errno.
    error_ = errnoText("connect");
    ::close(fd);
  }
  return false;
}

void IpcSocket::close() {
  if (fd_ >= 0) ::close(fd_);
  // Without the reset, a second close() could hit a descriptor number the system has since given
  // to something else.
  fd_ = -1;
  outgoing_.clear();
}

// Bytes received before the end or an error are already in `out` when Closed or Failed comes back,
// so they can still be processed.
IpcSocket::Io IpcSocket::read(std::string& out) {
  if (fd_ < 0) return Io::Closed;
  char chunk[4096];
  for (;;) {
    const ssize_t n = ::recv(fd_, chunk, sizeof(chunk), 0);
    if (n > 0) {
      out.append(chunk, static_cast<size_t>(n));
      continue;
    }
    if (n == 0) return Io::Closed;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return Io::Ok;
    error_ = errnoText("recv");
    return Io::Failed;
  }
}

IpcSocket::Io IpcSocket::write(const std::string& bytes) {
  outgoing_ += bytes;
  return flush();
}

IpcSocket::Io IpcSocket::flush() {
  if (fd_ < 0) return Io::Closed;
  size_t sent = 0;
  while (sent < outgoing_.size()) {
    // MSG_NOSIGNAL: a client that went away is an EPIPE here, not a SIGPIPE
    // that ends the game.
    const ssize_t n = ::send(fd_, outgoing_.data() + sent, outgoing_.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<size_t>(n);
      continue;
    }
    // A send that returns 0 sets no errno, so it is treated as a closed peer instead of reading a
    // stale code.
    const int code = n < 0 ? errno : EPIPE;
    if (code == EINTR) continue;
    // If the socket takes 6000 of 10000 bytes, the loop stops here and the last 4000 stay queued
    // in order.
    if (code == EAGAIN || code == EWOULDBLOCK) break;
    outgoing_.erase(0, sent);
    error_ = std::string("send: ") + std::strerror(code);
    return (code == EPIPE || code == ECONNRESET) ? Io::Closed : Io::Failed;
  }
  outgoing_.erase(0, sent);
  return Io::Ok;
}

}  // namespace bh::discord
