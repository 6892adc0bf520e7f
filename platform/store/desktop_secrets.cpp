/*
 * Looks up, stores and removes one text secret per id in the desktop's keyring, with a limit on
 * how long the caller waits. Each public call wraps a blocking libsecret function in a lambda and
 * hands it to withDeadline, which runs it on a detached thread and waits on a future. The lambdas
 * own copies of their strings, because a thread that misses the deadline can outlive the caller's
 * views. Errors from libsecret come back as text in the Answer.
 */
#include "platform/store/desktop_secrets.h"

#include <libsecret/secret.h>
#include <sodium.h>

#include <future>
#include <memory>
#include <thread>

namespace bh::store::desktop_secrets {

namespace {

constexpr const char* kIdAttribute = "install-id";

const SecretSchema* schema() {
  static const SecretSchema instance = [] {
    SecretSchema s{};
    s.name = "org.bolthaven.InstallKey";
    // With no flags set, libsecret matches the schema name as well as the attribute, so renaming
    // the schema would hide items already stored.
    s.flags = SECRET_SCHEMA_NONE;
    s.attributes[0].name = kIdAttribute;
    s.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
    s.attributes[1].name = nullptr;  // end of the list
    return s;
  }();
  return &instance;
}

// Takes ownership of `error`, which may be null, and leaves the outcome at its default,
// Unreachable.
Answer failed(GError* error) {
  Answer answer;
  answer.why = error && error->message ? error->message : "the secret service gave no reason";
  if (error) g_error_free(error);
  return answer;
}

// Runs `call` on its own thread (libsecret's calls block on D-Bus, and a
// locked keyring may wait for its owner) and gives up at the deadline,
// cancelling the call. A late answer is dropped with its thread.
template <class Call>
Answer withDeadline(std::chrono::milliseconds deadline, Call call) {
  GCancellable* cancellable = g_cancellable_new();
  // Shared with the thread, so that a late set_value still finds a live promise after this
  // function has returned.
  auto promise = std::make_shared<std::promise<Answer>>();
  std::future<Answer> future = promise->get_future();
  // The thread's own reference, taken before it starts; each side drops one, and whichever
  // finishes last frees the object.
  g_object_ref(cancellable);
  std::thread([promise, cancellable, call = std::move(call)]() mutable {
    promise->set_value(call(cancellable));
    g_object_unref(cancellable);
  }).detach();
  Answer answer;
  if (future.wait_for(deadline) == std::future_status::ready) {
    answer = future.get();
  } else {
    g_cancellable_cancel(cancellable);
    answer.why = "the secret service did not answer within " + std::to_string(deadline.count()) + " ms";
  }
  g_object_unref(cancellable);
  return answer;
}

}  // namespace

Answer lookup(std::string_view id, std::chrono::milliseconds deadline) {
  return withDeadline(deadline, [id = std::string(id)](GCancellable* cancellable) {
    GError* error = nullptr;
    gchar* secret = secret_password_lookup_sync(schema(), cancellable, &error, kIdAttribute, id.c_str(), nullptr);
    if (error) return failed(error);
    Answer answer;
    // No error and no secret means the keyring answered and has no such item.
    if (!secret) {
      answer.outcome = Outcome::NotFound;
      return answer;
    }
    answer.outcome = Outcome::Done;
    answer.secret = secret;
    secret_password_free(secret);  // wipes it
    return answer;
  });
}

Answer store(std::string_view id, std::string_view label, std::string_view secret, std::chrono::milliseconds deadline) {
  return withDeadline(deadline, [id = std::string(id), label = std::string(label),
                                 secret = std::string(secret)](GCancellable* cancellable) mutable {
    GError* error = nullptr;
    gboolean stored = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(),
                                                 cancellable, &error, kIdAttribute, id.c_str(), nullptr);
    // Wipes only the lambda's copy; the caller still has to wipe its own string.
    sodium_memzero(secret.data(), secret.size());
    if (error || !stored) return failed(error);
    Answer answer;
    answer.outcome = Outcome::Done;
    return answer;
  });
}

Answer remove(std::string_view id, std::chrono::milliseconds deadline) {
  return withDeadline(deadline, [id = std::string(id)](GCancellable* cancellable) {
    GError* error = nullptr;
    gboolean removed = secret_password_clear_sync(schema(), cancellable, &error, kIdAttribute, id.c_str(), nullptr);
    if (error) return failed(error);
    Answer answer;
    // libsecret returns FALSE without an error when nothing matched.
    answer.outcome = removed ? Outcome::Done : Outcome::NotFound;
    return answer;
  });
}

}  // namespace bh::store::desktop_secrets
