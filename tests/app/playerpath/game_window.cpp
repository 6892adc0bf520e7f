/*
 * Runs the built game as a child process on a virtual X display of its own, sends it pointer input
 * and reads its screen back as pictures. start() brings up the display, spawns the game with fresh
 * home folders and waits for its window, whose position and size the later clicks and screenshots
 * rely on. Those calls use the display directly, so start() has to succeed first. Positions are
 * given in canvas units and converted to window pixels, then shifted by the window's origin. The
 * process id is shared by the waiting and stopping methods: it is positive only while there is a
 * child still to be reaped.
 */
#include "tests/app/playerpath/game_window.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace bh::test {

namespace {

using Clock = std::chrono::steady_clock;

// Variables that would point the game away from the fresh folders or the
// virtual display.
bool replaced(const char* entry) {
  // Each name includes its equals sign, so "HOME=" matches only that variable and not a longer
  // name starting with HOME.
  for (const char* name : {"DISPLAY=", "HOME=", "XDG_DATA_HOME=", "XDG_CONFIG_HOME=", "XDG_STATE_HOME=",
                           "XDG_CACHE_HOME=", "SDL_VIDEODRIVER=", "ALSOFT_DRIVERS=", "WAYLAND_DISPLAY=",
                           // no session bus: the install key stays in the fresh folder, out of
                           // the keyring of whoever runs the tests
                           "DBUS_SESSION_BUS_ADDRESS="})
    if (std::strncmp(entry, name, std::strlen(name)) == 0) return true;
  return false;
}

// Takes one number from KEY=value lines, or -1 if the key is absent: "X=12" followed by "Y=34"
// gives 12 for X, as atoi stops at the line's end.
int readField(const std::string& shell, const std::string& key) {
  const auto at = shell.find(key + "=");
  return at == std::string::npos ? -1 : std::atoi(shell.c_str() + at + key.size() + 1);
}

}  // namespace

GameWindow::GameWindow(std::filesystem::path folder, std::vector<std::string> args)
    : folder_(std::move(folder)), args_(std::move(args)) {
  // Pictures and logs of an earlier run in the same folder are deleted here.
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
}

GameWindow::~GameWindow() { stop(); }

bool GameWindow::start(std::string* error) {
  // Taken before the display starts, so secondsSinceStart() includes that wait too.
  started_ = Clock::now();
  display_ = VirtualDisplay::start(kWidth, kHeight, folder_ / "xvfb.log", error);
  if (!display_) return false;

  const std::filesystem::path home = folder_ / "home";
  for (const char* sub : {"data", "config", "state", "cache"}) std::filesystem::create_directories(home / sub);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (!replaced(*e)) env.emplace_back(*e);
  env.push_back("DISPLAY=" + display_->name());
  env.push_back("HOME=" + home.string());
  env.push_back("XDG_DATA_HOME=" + (home / "data").string());
  env.push_back("XDG_CONFIG_HOME=" + (home / "config").string());
  env.push_back("XDG_STATE_HOME=" + (home / "state").string());
  env.push_back("XDG_CACHE_HOME=" + (home / "cache").string());
  // No sound card on a test machine; the game plays into OpenAL's null device.
  env.push_back("ALSOFT_DRIVERS=null");

  std::vector<std::string> argv{BH_GAME_BINARY, "--size", std::to_string(kWidth) + "x" + std::to_string(kHeight)};
  argv.insert(argv.end(), args_.begin(), args_.end());
  // These pointers lead into the strings of argv and env, so neither vector may change until the
  // spawn is done. Both arrays must end in a null pointer.
  std::vector<char*> rawArgs, rawEnv;
  for (auto& a : argv) rawArgs.push_back(a.data());
  rawArgs.push_back(nullptr);
  for (auto& e : env) rawEnv.push_back(e.data());
  rawEnv.push_back(nullptr);
  const std::string logPath = (folder_ / "game.log").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Output is opened on descriptor 1 first and then duplicated to 2, so both streams share one
  // file and one write position.
  posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  const int spawned = posix_spawn(&pid_, argv[0].c_str(), &actions, nullptr, rawArgs.data(), rawEnv.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    // With no child, the id must not stay positive, or stop() would signal it.
    pid_ = -1;
    if (error) *error = "cannot start " + argv[0];
    return false;
  }

  // The window, as the X server knows it (the game makes and sizes it
  // after its content and sounds are ready).
  const auto until = Clock::now() + std::chrono::seconds(180);
  std::string id;
  // running() ends the wait early if the game exits during loading.
  while (Clock::now() < until && running()) {
    std::string out;
    if (display_->xdotool({"search", "--onlyvisible", "--name", "^Bolthaven"}, &out) && !out.empty()) {
      // The search may print several ids, one per line; the first is used.
      id = out.substr(0, out.find('\n'));
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  if (id.empty()) {
    if (error) *error = "the game shows no window (see " + logPath + ")";
    return false;
  }
  std::string geometry;
  display_->xdotool({"getwindowgeometry", "--shell", id}, &geometry);
  // A missing field reads as -1 and becomes 0 here, while a missing width or height leaves the
  // previous size in place.
  windowX_ = std::max(0, readField(geometry, "X"));
  windowY_ = std::max(0, readField(geometry, "Y"));
  if (int w = readField(geometry, "WIDTH"); w > 0) windowW_ = w;
  if (int h = readField(geometry, "HEIGHT"); h > 0) windowH_ = h;
  // There is no window manager to give the window the keyboard: the test
  // does what one would when the player clicks into it.
  display_->xdotool({"windowfocus", "--sync", id});
  return true;
}

// Noticing the exit also reaps the child and drops its status, so a later waitForExit() returns
// nullopt.
bool GameWindow::running() {
  if (pid_ <= 0) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    pid_ = -1;
    return false;
  }
  return true;
}

std::optional<int> GameWindow::waitForExit(double seconds) {
  const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  while (pid_ > 0 && Clock::now() < until) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      // Death by a signal is reported the way shells do it: SIGKILL, number 9, gives 137.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return std::nullopt;
}

// Asks politely, allows five seconds, then kills and reaps. The display goes last because the game
// is still drawing on it until then.
void GameWindow::stop() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    if (!waitForExit(5.0) && pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }
  display_.reset();
}

std::string GameWindow::log() const {
  std::ifstream in(folder_ / "game.log");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool GameWindow::waitForLog(const std::string& text, double seconds) const {
  const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  // Only the time limit ends this loop, not the game's exit.
  while (Clock::now() < until) {
    if (log().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// The anchor picks the canvas point that x and y count from, with 0.5 meaning the middle. Canvas y
// grows upward and screen y downward, hence the minus. At scale 1, anchors of 0.5 with x 100 and y
// 50 land 100 pixels right of the window's centre and 50 above it.
Pixel GameWindow::toScreen(CanvasPoint p) const {
  const float s = static_cast<float>(windowW_) / kWidth;
  const float cx = (p.anchorX - 0.5f) * kWidth + p.x, cy = (p.anchorY - 0.5f) * kHeight + p.y;
  return {static_cast<int>(windowW_ * 0.5f + cx * s), static_cast<int>(windowH_ * 0.5f - cy * s)};
}

Box GameWindow::box(CanvasPoint centre, float width, float height) const {
  const float s = static_cast<float>(windowW_) / kWidth;
  const Pixel c = toScreen(centre);
  const int w = static_cast<int>(width * s), h = static_cast<int>(height * s);
  // A box is held by its top left corner: at scale 0.5, 1200 by 30 becomes 600 by 15, starting 300
  // left of and 7 above the centre.
  return {c.x - w / 2, c.y - h / 2, w, h};
}

bool GameWindow::moveTo(CanvasPoint p) {
  const Pixel px = toScreen(p);
  return display_->moveTo(windowX_ + px.x, windowY_ + px.y);
}

bool GameWindow::clickAt(CanvasPoint p, int button) {
  if (!moveTo(p)) return false;
  // The pointer's arrival is a frame of its own, as a person's hand gives it.
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  return display_->click(button);
}

ScreenShot GameWindow::shot() const {
  return display_->capture().crop({windowX_, windowY_, windowW_, windowH_});
}

void GameWindow::save(const ScreenShot& s, const std::string& name) {
  char prefix[16];
  // The running number keeps the pictures in the order they were taken when sorted by name.
  std::snprintf(prefix, sizeof prefix, "%02d-", ++saved_);
  s.writePng((folder_ / (prefix + name + ".png")).string());
}

ScreenShot GameWindow::save(const std::string& name) {
  ScreenShot s = shot();
  save(s, name);
  return s;
}

bool GameWindow::waitFor(const std::string& name, double seconds, const std::function<bool(const ScreenShot&)>& seen,
                         ScreenShot* last) {
  const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  ScreenShot s;
  bool ok = false;
  // Looks at least once, even with a zero time limit, and gives up early when the game has exited.
  do {
    s = shot();
    if (!s.empty() && seen(s)) {
      ok = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  } while (Clock::now() < until && running());
  // The last picture is saved on failure as well, so the folder shows what was on screen instead.
  save(s, ok ? name : name + "-FAILED");
  if (last) *last = s;
  return ok;
}

double GameWindow::secondsSinceStart() const {
  return std::chrono::duration<double>(Clock::now() - started_).count();
}

}  // namespace bh::test
