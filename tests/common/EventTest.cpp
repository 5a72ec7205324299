/*
 * Exercises an event's subscriber list: handlers run in the order they were added, removal takes
 * one matching entry, and changes made during a raise wait for the next one. Handlers are methods
 * bound to an object or wrapped callables. They record their calls in a log or counter owned by
 * the test, which is then compared with the expected sequence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Event.h"

namespace {

struct Listener {
  // Borrowed from the test, so several listeners can write to one list and the order between them
  // shows.
  std::vector<std::string>* log;
  std::string name;
  void OnValue(int v) { log->push_back(name + ":" + std::to_string(v)); }
  void OnOther(int v) { log->push_back(name + " other:" + std::to_string(v)); }
};

TEST(Event, RaisesHandlersInSubscriptionOrderAndNothingWhenEmpty) {
  common::Event<int> event;
  event.Raise(1);  // no subscribers: nothing happens
  std::vector<std::string> log;
  Listener a{&log, "a"};
  Listener b{&log, "b"};
  event.Subscribe<&Listener::OnValue>(&b);
  event.Subscribe<&Listener::OnValue>(&a);
  event.Subscribe<&Listener::OnOther>(&b);
  event.Raise(7);
  EXPECT_EQ(log, (std::vector<std::string>{"b:7", "a:7", "b other:7"}));
}

TEST(Event, UnsubscribeRemovesOneSubscriptionMatchingObjectAndMethod) {
  common::Event<int> event;
  std::vector<std::string> log;
  Listener a{&log, "a"};
  event.Subscribe<&Listener::OnValue>(&a);
  event.Subscribe<&Listener::OnOther>(&a);
  event.Subscribe<&Listener::OnValue>(&a);
  EXPECT_TRUE(event.Unsubscribe<&Listener::OnValue>(&a));
  event.Raise(1);
  // Of the two equal OnValue entries the earlier one goes; losing the later one would put "a:1"
  // first.
  EXPECT_EQ(log, (std::vector<std::string>{"a other:1", "a:1"}));
  Listener other{&log, "x"};
  EXPECT_FALSE(event.Unsubscribe<&Listener::OnValue>(&other));
  EXPECT_EQ(event.SubscriberCount(), 2u);
}

TEST(Event, ARaiseWorksOnTheListAsItWasWhenItBegan) {
  common::Event<> event;
  std::vector<std::string> log;
  // The log and both of these handlers are declared before `first`, whose lambda captures them by
  // reference.
  common::Event<>::Handler late = common::Event<>::Handler::FromCallable([&] { log.push_back("late"); });
  common::Event<>::Handler second = common::Event<>::Handler::FromCallable([&] { log.push_back("second"); });
  common::Event<>::Handler first = common::Event<>::Handler::FromCallable([&] {
    log.push_back("first");
    event.Subscribe(late);      // joins from the next raise
    event.Unsubscribe(second);  // still called in this raise
  });
  event.Subscribe(first);
  event.Subscribe(second);
  event.Raise();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
  log.clear();
  event.Unsubscribe(first);
  event.Raise();
  EXPECT_EQ(log, (std::vector<std::string>{"late"}));
}

TEST(Event, CallablesCompareEqualOnlyToTheirOwnCopies) {
  common::Event<> event;
  int calls = 0;
  // The two lambdas do the same thing, so only identity tells them apart: removing h1 must leave
  // h2 to make the single call.
  auto h1 = common::Event<>::Handler::FromCallable([&] { ++calls; });
  auto h2 = common::Event<>::Handler::FromCallable([&] { ++calls; });
  event.Subscribe(h1);
  event.Subscribe(h2);
  EXPECT_TRUE(event.Unsubscribe(h1));
  EXPECT_FALSE(event.Unsubscribe(h1));
  event.Raise();
  EXPECT_EQ(calls, 1);
}

}  // namespace
