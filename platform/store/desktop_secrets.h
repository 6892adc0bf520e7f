#pragma once
// The desktop's secret store (the freedesktop Secret Service: GNOME Keyring,
// KWallet, KeePassXC...), reached through libsecret. It keeps one secret per
// item, found by an id of our choosing. Every call gives up after a few
// seconds: a keyring that asks its owner to unlock it must not hold the
// game's start for ever.
#include <chrono>
#include <string>
#include <string_view>

namespace bh::store::desktop_secrets {

enum class Outcome {
  Done,         // stored, found or removed
  NotFound,     // the store answered and holds no item of that id
  Unreachable,  // no session bus, no secret service, locked, refused or too slow
};

struct Answer {
  Outcome outcome = Outcome::Unreachable;
  std::string secret;  // the item's value, for a found lookup
  std::string why;     // what went wrong, for Unreachable
};

inline constexpr std::chrono::milliseconds kDeadline{4000};

Answer lookup(std::string_view id, std::chrono::milliseconds deadline = kDeadline);
// Stores (or replaces) the item in the default collection, under `label`,
// which the keyring's own window shows its owner.
Answer store(std::string_view id, std::string_view label, std::string_view secret,
             std::chrono::milliseconds deadline = kDeadline);
Answer remove(std::string_view id, std::chrono::milliseconds deadline = kDeadline);

}  // namespace bh::store::desktop_secrets
