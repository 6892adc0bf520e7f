/*
 * Exercises Event with subscribers that come and go, above all while a raise is still walking the
 * list. A Subscription is the owning token: resetting or destroying it ends the call, and moving
 * it hands the connection on. The tests log or count calls over successive raises to show who was
 * reached, down to an event destroyed by its own subscriber.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "platform/engine/event.h"

namespace bh::engine {
namespace {

using ::testing::ElementsAre;

TEST(Event, SubscribersRunInOrderAndStopWhenTheirTokenGoes) {
  Event<int> e;
  std::vector<std::string> calls;
  Subscription a = e.subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
  {
    Subscription b = e.subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    e.raise(1);
  }
  e.raise(2);
  a.reset();
  e.raise(3);
  EXPECT_THAT(calls, ElementsAre("a1", "b1", "a2"));
  EXPECT_EQ(e.subscriberCount(), 0u);
}

TEST(Event, SubscriberRemovingItselfOrAnotherDuringRaise) {
  Event<> e;
  std::vector<std::string> calls;
  // Declared ahead of the callbacks, which capture the tokens by reference and use them once
  // assigned.
  Subscription first, second, third;
  first = e.subscribe([&] {
    calls.push_back("first");
    // The callback still uses its captures after this line, so the event must keep a running
    // function alive although its subscription is gone.
    first.reset();  // itself
    third.reset();  // one not yet called in this raise
  });
  second = e.subscribe([&] { calls.push_back("second"); });
  third = e.subscribe([&] { calls.push_back("third"); });
  e.raise();
  e.raise();
  EXPECT_THAT(calls, ElementsAre("first", "second", "second"));
  EXPECT_EQ(e.subscriberCount(), 1u);
}

TEST(Event, SubscribingDuringRaiseTakesEffectNextTime) {
  Event<> e;
  int late = 0;
  // Holds the new tokens; dropped at once, they would unsubscribe and late would stay 0.
  std::vector<Subscription> added;
  Subscription adder = e.subscribe([&] {
    // Growing the subscriber list while it is walked must be safe.
    for (int i = 0; i < 50; ++i) added.push_back(e.subscribe([&] { ++late; }));
  });
  e.raise();
  EXPECT_EQ(late, 0);
  // Otherwise the second raise would add another 50.
  adder.reset();
  e.raise();
  EXPECT_EQ(late, 50);
}

TEST(Event, NestedRaiseAndDestroyingTheEventFromASubscriber) {
  auto e = std::make_unique<Event<int>>();
  std::vector<int> seen;
  Subscription s = e->subscribe([&](int depth) {
    seen.push_back(depth);
    if (depth < 2) e->raise(depth + 1);
  });
  e->raise(0);
  EXPECT_THAT(seen, ElementsAre(0, 1, 2));

  Subscription killer = e->subscribe([&](int) { e.reset(); });
  s.reset();
  e->raise(9);  // the event dies inside its own raise
  EXPECT_EQ(e, nullptr);
  // A token must notice that its event has died, or the reset below would reach into freed memory.
  EXPECT_FALSE(killer.connected());
  killer.reset();  // outliving the event is harmless
}

TEST(Event, MovedSubscriptionKeepsTheSubscription) {
  Event<> e;
  int n = 0;
  std::optional<Subscription> holder;
  {
    Subscription s = e.subscribe([&] { ++n; });
    holder.emplace(std::move(s));
    // The emptied token goes out of scope next and must not end the subscription it gave away.
    EXPECT_FALSE(s.connected());
  }
  e.raise();
  EXPECT_EQ(n, 1);
  EXPECT_TRUE(holder->connected());
  e.clear();
  e.raise();
  EXPECT_EQ(n, 1);
}

}  // namespace
}  // namespace bh::engine
