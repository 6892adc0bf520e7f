/*
 * Turns the client's live key, mouse and pad bindings into stored text, labels and sentences, and
 * changes them on request. Storing, resetting, the conflict search and the printed texts walk one
 * table of rebindable actions, so its order is also the order of their output. load() fills the
 * live bindings from the store without announcing it, while rebind() and resetAll() edit the live
 * bindings first and then store and announce them together. The label functions only read, and
 * pick the pad or the keyboard-and-mouse sources of an action through one helper.
 */
#include "settings/input_bindings.h"

#include <algorithm>

#include "core/uplayer_prefs.h"
#include "platform/engine/context.h"
#include "platform/input/context_input.h"
#include "settings/settings_controller.h"
#include "settings/settings_list.h"

namespace bh {

namespace act = input::actions;

namespace {

// The action name is also the key in the stored text, so renaming one makes entries saved under
// the old name unknown to decode(). A phrase is either empty, which leaves the action out of the
// tutorial, or holds "{}", where tutorialSentence() puts the key.
constexpr ControlAction kActions[] = {
    {act::kMoveForward, "MOVE FORWARD", "walk forward", ""},
    {act::kMoveBack, "MOVE BACK", "walk back", ""},
    {act::kMoveLeft, "MOVE LEFT", "step left", ""},
    {act::kMoveRight, "MOVE RIGHT", "step right", ""},
    {act::kFire, "FIRE", "shoot; held for automatic weapons", "{} to fire"},
    {act::kAim, "AIM", "aim down the sight (press again to stop)", "{} to aim"},
    {act::kReload, "RELOAD", "reload the weapon in hand", "{} to reload"},
    {act::kSwitchWeapon, "SWITCH WEAPON", "change to the other weapon", "{} to switch"},
    {act::kMelee, "MELEE", "club with the melee weapon, held", "{} for melee"},
    {act::kInteract, "USE / BUY", "press the station or door control you look at; hold it for upgrades and perks",
     "{} to use a station or door"},
    {act::kRevive, "REVIVE", "hold beside a downed team-mate to revive them", "hold {} to revive"},
    {act::kChat, "CHAT", "open the chat (Return sends, Escape closes it)", "{} to chat"},
    {act::kTogglePointerLock, "FREE POINTER", "free or catch the mouse pointer", ""},
    {act::kCancel, "OPTIONS / BACK", "the options panel in a match; closes windows", "{} for the options"},
};

// Keeps the order of sourcesFor(), which decides the source that promptLabel() and the tutorial
// name. The result is a copy, so callers may change the bindings while they loop over it.
std::vector<input::InputSource> side(const input::Bindings& b, std::string_view action, bool pad) {
  std::vector<input::InputSource> out;
  for (const input::InputSource& s : b.sourcesFor(action))
    if (s.isPad() == pad) out.push_back(s);
  return out;
}

// The pieces are views into `text` and live no longer than it does. "a;;b" gives "a", "" and "b";
// a separator at the end adds no empty piece, and empty text gives no pieces.
std::vector<std::string_view> split(std::string_view text, char by) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    const auto at = text.find(by);
    out.push_back(text.substr(0, at));
    // Without this stop, npos + 1 would wrap to 0, nothing would be removed and the loop would
    // never end.
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + 1);
  }
  return out;
}

bool isMove(std::string_view action) {
  return action == act::kMoveForward || action == act::kMoveBack || action == act::kMoveLeft ||
         action == act::kMoveRight;
}

void storeAndAnnounce(engine::GameContext& context) {
  // Stored before the event is raised, so a listener that reads the settings again finds the new
  // bindings.
  UPlayerPrefs::SetString(context, SettingsList::key_bindings_key,
                          bindings::encode(input::inputState(context).bindings()));
  SettingsController::shared(context).onSaveSettings.raise();
}

}  // namespace

std::span<const ControlAction> controlActions() { return kActions; }

// The pointer leads into the constant table and stays valid for the whole run; nullptr means the
// action can't be rebound here.
const ControlAction* findControlAction(std::string_view action) {
  for (const ControlAction& a : kActions)
    if (a.action == action) return &a;
  return nullptr;
}

namespace bindings {

std::string encode(const input::Bindings& current) {
  std::string out;
  for (const ControlAction& a : kActions) {
    const std::vector<input::InputSource> now = current.sourcesFor(a.action);
    // The lists are compared in order, so the same sources in another order count as a change. An
    // action that lost all its default sources is written as "Reload=", which decode() reads back
    // as unbound.
    if (now == input::Bindings::defaultsFor(a.action)) continue;
    if (!out.empty()) out += ';';
    out += a.action;
    out += '=';
    for (std::size_t i = 0; i < now.size(); ++i) out += (i ? "," : "") + input::describe(now[i]);
  }
  return out;
}

void decode(std::string_view stored, input::Bindings& into, std::vector<std::string>* rejected) {
  for (std::string_view entry : split(stored, ';')) {
    const auto eq = entry.find('=');
    const std::string_view action = entry.substr(0, eq);
    // An entry without "=" is rejected whole, even if it names a known action. Empty entries, as
    // between two semicolons, are skipped without being reported.
    if (eq == std::string_view::npos || !findControlAction(action)) {
      if (rejected && !entry.empty()) rejected->emplace_back(entry);
      continue;
    }
    std::vector<input::InputSource> sources;
    for (std::string_view text : split(entry.substr(eq + 1), ',')) {
      if (auto s = input::parseSource(text))
        sources.push_back(*s);
      else if (rejected)
        rejected->emplace_back(text);
    }
    // The entry replaces what the action had instead of adding to it, so of two entries for one
    // action the later wins. Sources that failed to parse are left out and the others still count.
    into.unbindAll(action);
    for (const input::InputSource& s : sources) into.bind(action, s);
  }
}

void load(engine::GameContext& context) {
  // Starting from the defaults matters because the stored text holds only the differences: an
  // action it doesn't mention gets its default sources.
  input::Bindings fresh = input::Bindings::desktopDefaults();
  std::vector<std::string> rejected;
  decode(UPlayerPrefs::GetString(context, SettingsList::key_bindings_key), fresh, &rejected);
  for (const std::string& r : rejected) context.log().warning("stored controls: ignoring \"" + r + "\"");
  input::Bindings& live = input::inputState(context).bindings();
  // Actions outside the table (added by components, or menu navigation)
  // keep what they have.
  for (const input::Binding& b : live.all())
    if (!findControlAction(b.action) && fresh.sourcesFor(b.action).empty()) fresh.bind(b.action, b.source);
  // The live bindings change only here, in one go; until then they are just read, so the loop
  // above never walks a list that is being edited.
  live.assign(fresh);
}

bool rebind(engine::GameContext& context, std::string_view action, input::InputSource source) {
  if (!findControlAction(action)) return false;
  input::Bindings& live = input::inputState(context).bindings();
  // Only sources of the new source's kind go. With R and pad X on reload, binding G removes R and
  // keeps X.
  for (const input::InputSource& s : side(live, action, source.isPad())) live.unbind(action, s);
  live.bind(action, source);
  storeAndAnnounce(context);
  return true;
}

void resetAll(engine::GameContext& context) {
  input::Bindings& live = input::inputState(context).bindings();
  for (const ControlAction& a : kActions) {
    live.unbindAll(a.action);
    for (const input::InputSource& s : input::Bindings::defaultsFor(a.action)) live.bind(a.action, s);
  }
  // Called once after the loop, so listeners hear a single event when every action already has its
  // defaults again.
  storeAndAnnounce(context);
}

// Compares across both sides at once. Each other action is listed at most once, however many
// sources it shares, and an unbound action has no conflicts.
std::vector<std::string_view> conflicts(const input::Bindings& current, std::string_view action) {
  std::vector<std::string_view> out;
  const std::vector<input::InputSource> mine = current.sourcesFor(action);
  for (const ControlAction& other : kActions) {
    if (other.action == action) continue;
    for (const input::InputSource& s : current.sourcesFor(other.action))
      if (std::find(mine.begin(), mine.end(), s) != mine.end()) {
        out.push_back(other.action);
        break;
      }
  }
  return out;
}

std::string sideLabel(const input::Bindings& current, std::string_view action, bool pad) {
  const std::vector<input::InputSource> sources = side(current, action, pad);
  auto has = [&](const input::InputSource& s) { return std::find(sources.begin(), sources.end(), s) != sources.end(); };
  // The two directions merge only when both are bound: Q, wheel up and wheel down read "Q /
  // WHEEL", while wheel up alone keeps its own label.
  const bool wheel = has(input::InputSource::wheelUp()) && has(input::InputSource::wheelDown());
  std::string out;
  for (const input::InputSource& s : sources) {
    if (wheel && s == input::InputSource::wheelDown()) continue;  // both directions read as one "WHEEL"
    const std::string name = wheel && s == input::InputSource::wheelUp() ? "WHEEL" : input::label(s);
    out += (out.empty() ? "" : " / ") + name;
  }
  if (out.empty() && pad && isMove(action)) return "L-STICK";  // the stick moves without a binding
  return out.empty() ? "-" : out;
}

std::vector<std::string_view> conflicts(const input::Bindings& current, std::string_view action, bool pad) {
  std::vector<std::string_view> out;
  // Both actions are narrowed to the same side, so a shared pad button shows up with `pad` true
  // and not with it false.
  const std::vector<input::InputSource> mine = side(current, action, pad);
  for (const ControlAction& other : kActions) {
    if (other.action == action) continue;
    for (const input::InputSource& s : side(current, other.action, pad))
      if (std::find(mine.begin(), mine.end(), s) != mine.end()) {
        out.push_back(other.action);
        break;
      }
  }
  return out;
}

std::string promptLabel(engine::GameContext& context, std::string_view action) {
  const input::InputState& in = input::inputState(context);
  // Any last device other than a gamepad counts as keyboard and mouse. The answer can therefore
  // change without a rebind, which is why InputPrompt watches the device as well as the revision.
  const bool pad = in.lastDevice() == input::Device::Gamepad;
  const std::vector<input::InputSource> sources = side(in.bindings(), action, pad);
  return sources.empty() ? std::string() : input::label(sources.front());
}

std::string tutorialSentence(const input::Bindings& current) {
  auto first = [&](std::string_view action) {
    const std::vector<input::InputSource> keys = side(current, action, false);
    return keys.empty() ? std::string() : input::label(keys.front());
  };
  std::string move;
  bool letters = true;
  // Forward, left, back, right differs from the table's order so that the default keys spell
  // "WASD".
  for (std::string_view a : {act::kMoveForward, act::kMoveLeft, act::kMoveBack, act::kMoveRight}) {
    const std::string k = first(a);
    letters = letters && k.size() == 1;
    move += (move.empty() || letters ? "" : "/") + k;
  }
  // Labels run together only if all four are single characters. With W, A, DOWN and D the first
  // pass gives "WA/DOWN/D", so the text is built again with a slash between all of them:
  // "W/A/DOWN/D".
  if (!letters) {  // "UP/LEFT/DOWN/RIGHT"
    move.clear();
    for (std::string_view a : {act::kMoveForward, act::kMoveLeft, act::kMoveBack, act::kMoveRight})
      move += (move.empty() ? "" : "/") + first(a);
  }
  std::string out = move + " to move, the mouse to look";
  for (const ControlAction& a : kActions) {
    if (a.phrase.empty()) continue;
    const std::string key = first(a.action);
    if (key.empty()) continue;  // unbound: not worth a word
    std::string words(a.phrase);
    // Swaps the two characters "{}" for the key. A phrase without them would make find() return
    // npos and replace() throw.
    words.replace(words.find("{}"), 2, key);
    out += ", " + words;
  }
  return out + ".";
}

std::string defaultsTable() {
  // Reads the built-in defaults and not the live bindings, so the table is the same whatever the
  // player has rebound.
  const input::Bindings defaults = input::Bindings::desktopDefaults();
  std::string out = "| Action | Keyboard and mouse | Controller | What it does |\n|---|---|---|---|\n";
  for (const ControlAction& a : kActions) {
    out += "| " + std::string(a.label) + " | " + sideLabel(defaults, a.action, false) + " | " +
           sideLabel(defaults, a.action, true) + " | " +
           std::string(a.help) + " |\n";
  }
  // Looking has no entry in the action table, so its row is added by hand.
  out += "| LOOK | MOUSE | R-STICK | turn and look up and down |\n";
  return out;
}

}  // namespace bindings
}  // namespace bh
