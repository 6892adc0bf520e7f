#pragma once
// The player's controls: which keys, mouse buttons and pad buttons drive the
// game's actions. One table (`controlActions`) lists every action a player
// can rebind, with the words the controls page, the README and the tutorial
// show; the bindings themselves live in the client's InputState and are
// stored with the settings under "key_bindings", one entry per action that
// differs from the defaults ("Reload=Key:G,Pad:X;Fire=Mouse:Left,Pad:A").
//
// Each action has a keyboard-and-mouse side and a pad side; rebinding one
// side replaces that side's sources and leaves the other alone. A source
// that another action also uses is a conflict: both still work (the page
// shows it so the player can fix it).
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/bindings.h"

namespace bh::engine {
class GameContext;
}

namespace bh {

struct ControlAction {
  std::string_view action;  // input::actions name
  std::string_view label;   // "RELOAD"
  std::string_view help;    // what it does, for the README
  std::string_view phrase;  // the tutorial's words, "{} to reload" ({} the key); empty: not named alone
};

// In the order the controls page lists them.
std::span<const ControlAction> controlActions();
const ControlAction* findControlAction(std::string_view action);

namespace bindings {

// The stored form of `current`: the actions of controlActions() whose
// sources differ from the defaults.
std::string encode(const input::Bindings& current);
// Applies a stored form to `into` (which starts from the defaults);
// entries naming unknown actions or sources are skipped and listed in
// `rejected`.
void decode(std::string_view stored, input::Bindings& into, std::vector<std::string>* rejected = nullptr);

// The client's bindings from the store (defaults where nothing is stored).
void load(engine::GameContext& context);
// Makes `source` the only source of its side (pad or keyboard and mouse) of
// `action`, stores the bindings and announces the change (onSaveSettings).
// False for an action not in the table.
bool rebind(engine::GameContext& context, std::string_view action, input::InputSource source);
// Every action back to its defaults, stored and announced.
void resetAll(engine::GameContext& context);

// The other rebindable actions that share a source with `action`; with
// `pad`, only those sharing one on that side (pad, or keyboard and mouse).
std::vector<std::string_view> conflicts(const input::Bindings& current, std::string_view action);
std::vector<std::string_view> conflicts(const input::Bindings& current, std::string_view action, bool pad);
// "E", "LEFT MOUSE / V", "Q / WHEEL", "-" for none ("L-STICK" for the pad
// side of the movement actions): one side of an action for labels.
std::string sideLabel(const input::Bindings& current, std::string_view action, bool pad);
// The label of the first source of `action` for the device the player used
// last ("E" on the keyboard, "A" on a pad); empty when none is bound.
std::string promptLabel(engine::GameContext& context, std::string_view action);

// The tutorial's sentence about the keyboard and mouse controls as they are
// bound now: "WASD to move, the mouse to look, LEFT MOUSE to fire, ...".
std::string tutorialSentence(const input::Bindings& current);

// The Markdown table of the default controls (action, keyboard and mouse,
// controller) that the README carries and the tutorial reads.
std::string defaultsTable();

}  // namespace bindings
}  // namespace bh
