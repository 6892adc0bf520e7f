/*
 * Runs a virtual X display and drives it through command-line tools. VirtualDisplay::start spawns
 * Xvfb and learns its display number through a pipe; the screenshot and input calls then each run
 * a short-lived program with DISPLAY set to that number. Those calls go through runProgram, which
 * bounds them by a timeout, and child processes are collected by reap, so none is left as a
 * zombie. The display object owns the Xvfb process and ends it in its destructor.
 */
#include "tests/app/playerpath/x_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

extern char** environ;

namespace bh::test {

namespace {

using Clock = std::chrono::steady_clock;

// The test's environment with DISPLAY replaced.
std::vector<std::string> environmentWith(const std::string& display) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "DISPLAY=", 8) != 0) env.emplace_back(*e);
  if (!display.empty()) env.push_back("DISPLAY=" + display);
  return env;
}

// The result points into `strings`, which must stay alive and unchanged until the spawn; the
// closing null marks the end of the list for exec.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Waits for `pid` until the deadline, then kills it.
int reap(pid_t pid, Clock::time_point until) {
  // Polls without blocking so that the deadline can be kept. An exit gives its own code, death by
  // a signal 128 plus its number (137 after the SIGKILL here), and a failed wait -1.
  for (;;) {
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (r < 0) return -1;
    if (Clock::now() > until) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return 128 + SIGKILL;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace

ProgramResult runProgram(const std::vector<std::string>& argv, const std::string& display, bool captureOutput,
                         double timeoutSeconds) {
  ProgramResult result;
  std::vector<std::string> args = argv, env = environmentWith(display);
  auto rawArgs = pointers(args);
  auto rawEnv = pointers(env);
  int pipeFds[2] = {-1, -1};
  if (captureOutput && pipe(pipeFds) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (captureOutput) {
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, rawArgs.data(), rawEnv.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write end, or the read loop below would not see the end of the output
  // when the child exits.
  if (captureOutput) close(pipeFds[1]);
  if (spawned != 0) {
    if (captureOutput) close(pipeFds[0]);
    return result;
  }
  // One deadline covers both reading the output and waiting for the exit.
  const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeoutSeconds));
  if (captureOutput) {
    char buffer[1 << 16];
    for (;;) {
      pollfd p{pipeFds[0], POLLIN, 0};
      // The time left is worked out anew for each poll, so a program that keeps printing cannot
      // stretch the timeout.
      const int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count());
      if (left <= 0 || poll(&p, 1, left) <= 0) break;
      const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
      if (n <= 0) break;
      result.out.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeFds[0]);
  }
  // After a timeout the deadline has passed, so a child still running is killed here.
  result.status = reap(pid, until);
  return result;
}

std::unique_ptr<VirtualDisplay> VirtualDisplay::start(int width, int height, const std::filesystem::path& log,
                                                      std::string* error) {
  // Xvfb picks a free display itself and writes its number to the pipe.
  int fds[2];
  if (pipe(fds) != 0) {
    if (error) *error = "no pipe";
    return nullptr;
  }
  // Xvfb gets the pipe's write end by number: pipe() sets no close-on-exec flag, so the descriptor
  // stays open under the same number in the child.
  std::vector<std::string> args{"Xvfb",   "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                std::to_string(width) + "x" + std::to_string(height) + "x24",
                                "-nolisten", "tcp", "-noreset", "-ac"};
  std::vector<std::string> env = environmentWith("");
  auto rawArgs = pointers(args);
  auto rawEnv = pointers(env);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Has to follow the opening of the log, since it copies descriptor 1 to stderr as it is at that
  // moment.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  auto display = std::unique_ptr<VirtualDisplay>(new VirtualDisplay);
  const int spawned = posix_spawnp(&display->pid_, "Xvfb", &actions, nullptr, rawArgs.data(), rawEnv.data());
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's copy closed, an Xvfb that dies early ends the read loop at once instead of
  // after 30 seconds.
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    display->pid_ = -1;
    if (error) *error = "Xvfb cannot be started (is it installed?)";
    return nullptr;
  }
  std::string number;
  const auto until = Clock::now() + std::chrono::seconds(30);
  while (Clock::now() < until && number.find('\n') == std::string::npos) {
    pollfd p{fds[0], POLLIN, 0};
    // Short waits let the loop look at the deadline again.
    if (poll(&p, 1, 200) <= 0) continue;
    char c[16];
    const ssize_t n = read(fds[0], c, sizeof c);
    if (n <= 0) break;
    // The number may arrive in pieces; the newline tells that it is complete.
    number.append(c, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  if (number.find('\n') == std::string::npos) {
    if (error) *error = "Xvfb did not report its display (see " + log.string() + ")";
    // Dropping `display` here runs its destructor, which stops the Xvfb already started.
    return nullptr;
  }
  // "99" and a newline become the name ":99".
  display->name_ = ":" + number.substr(0, number.find('\n'));
  display->width_ = width;
  display->height_ = height;
  return display;
}

VirtualDisplay::~VirtualDisplay() {
  // Zero or a negative pid would make kill() signal a whole group of processes.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  // Xvfb has five seconds to end by itself before reap kills it.
  reap(pid_, Clock::now() + std::chrono::seconds(5));
}

ScreenShot VirtualDisplay::capture() const {
  // Raw RGB at 8 bits a channel is what ScreenShot takes: 1280 x 720 must give 2764800 bytes, and
  // any other size turns into an empty shot.
  ProgramResult r = runProgram({"import", "-silent", "-window", "root", "-depth", "8", "rgb:-"}, name_, true, 30);
  if (r.status != 0) return {};
  return ScreenShot(width_, height_, std::vector<std::uint8_t>(r.out.begin(), r.out.end()));
}

bool VirtualDisplay::xdotool(const std::vector<std::string>& args, std::string* out) const {
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  // Output is captured when the caller wants it; otherwise it goes to /dev/null.
  ProgramResult r = runProgram(argv, name_, out != nullptr, 30);
  if (out) *out = r.out;
  return r.status == 0;
}

bool VirtualDisplay::moveTo(int x, int y) const { return xdotool({"mousemove", std::to_string(x), std::to_string(y)}); }
bool VirtualDisplay::moveBy(int dx, int dy) const {
  // The "--" ends the options, so a negative distance such as -5 is not taken for one.
  return xdotool({"mousemove_relative", "--", std::to_string(dx), std::to_string(dy)});
}
// A press held for a few frames: the game samples its input once a frame, so
// a down and up inside one frame would be a click no frame saw.
constexpr auto kHold = std::chrono::milliseconds(150);

bool VirtualDisplay::click(int button) const {
  // A failed press returns before the hold, with no release sent.
  if (!buttonDown(button)) return false;
  std::this_thread::sleep_for(kHold);
  return buttonUp(button);
}
bool VirtualDisplay::buttonDown(int button) const { return xdotool({"mousedown", std::to_string(button)}); }
bool VirtualDisplay::buttonUp(int button) const { return xdotool({"mouseup", std::to_string(button)}); }
bool VirtualDisplay::keyDown(const std::string& key) const { return xdotool({"keydown", key}); }
bool VirtualDisplay::keyUp(const std::string& key) const { return xdotool({"keyup", key}); }
bool VirtualDisplay::tap(const std::string& key) const {
  if (!keyDown(key)) return false;
  std::this_thread::sleep_for(kHold);
  return keyUp(key);
}
// The 120 ms between keys spread the letters over separate frames.
bool VirtualDisplay::type(const std::string& text) const { return xdotool({"type", "--delay", "120", text}); }

}  // namespace bh::test
