/*
 * Checks a callable wrapper that can be empty, moved, reassigned and reset. Lifetimes are read
 * from shared_ptr use counts: the test holds one reference and the captured copy another, so 2
 * means one live capture and 1 means it was released.
 */
#include "common/InlineFunction.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

using common::InlineFunction;

TEST(InlineFunction, CallsWhatItHoldsWithItsArgumentsAndReturnsTheResult) {
  int calls = 0;
  InlineFunction<int(int, int)> add = [&calls](int a, int b) {
    ++calls;
    return a + b;
  };
  ASSERT_TRUE(add);
  EXPECT_EQ(add(2, 3), 5);
  EXPECT_EQ(add(-4, 1), -3);
  EXPECT_EQ(calls, 2);
}

TEST(InlineFunction, AnEmptyOneIsFalseAndDoesNothingWhenCalled) {
  InlineFunction<void()> empty;
  InlineFunction<void()> null = nullptr;
  EXPECT_FALSE(empty);
  EXPECT_FALSE(null);
  // Calling an empty wrapper is a no-op here, whereas an empty std::function would throw.
  empty();
  null();
}

// The captures live inside the object: they follow a move, are released once, and the state
// a call changes stays with the callable.
TEST(InlineFunction, MovingCarriesTheCapturesAndEmptiesTheSource) {
  auto shared = std::make_shared<int>(0);
  // The counter lives in the lambda and `shared` only receives its value, so reaching 2 and 3
  // after the moves proves the state travelled along.
  InlineFunction<void()> first = [shared, count = 0]() mutable { *shared = ++count; };
  EXPECT_EQ(shared.use_count(), 2);
  first();
  EXPECT_EQ(*shared, 1);

  InlineFunction<void()> second = std::move(first);
  EXPECT_FALSE(first);  // NOLINT: a moved-from one is empty by contract
  ASSERT_TRUE(second);
  EXPECT_EQ(shared.use_count(), 2);
  second();
  EXPECT_EQ(*shared, 2) << "the call count moved with the callable";

  // Starts out holding a callable, so the move assignment has to replace one.
  InlineFunction<void()> third = [] {};
  third = std::move(second);
  EXPECT_EQ(shared.use_count(), 2);
  third();
  EXPECT_EQ(*shared, 3);

  third.Reset();
  EXPECT_FALSE(third);
  EXPECT_EQ(shared.use_count(), 1);
}

TEST(InlineFunction, AssigningOverOneReleasesWhatItHeldAndDestructionReleasesTheRest) {
  auto old = std::make_shared<int>(1);
  auto replacement = std::make_shared<int>(2);
  {
    InlineFunction<int()> f = [old] { return *old; };
    EXPECT_EQ(old.use_count(), 2);
    f = [replacement] { return *replacement; };
    // The old capture is released by the assignment itself, while `f` is still in scope.
    EXPECT_EQ(old.use_count(), 1);
    EXPECT_EQ(f(), 2);
    EXPECT_EQ(replacement.use_count(), 2);
  }
  EXPECT_EQ(replacement.use_count(), 1);
}

}  // namespace
