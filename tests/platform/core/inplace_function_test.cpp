/*
 * Checks InplaceFunction, a callable wrapper that keeps small captures inside itself and large
 * ones on the heap. The tests follow a shared pointer's owner count through copies, moves and
 * assignments, then check state kept between calls, move-only arguments and empty sources.
 */
#include "platform/core/inplace_function.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>

using engine::InplaceFunction;

namespace {

// Captures that count their owners: a copy or a move that loses or doubles one shows.
TEST(InplaceFunctionTest, CopiesAndMovesKeepTheCapturesAliveOnceEach) {
    auto shared = std::make_shared<int>(7);
    std::array<char, 100> large{};  // too large for the room in place: kept on the heap
    large[0] = 'x';
    InplaceFunction<int()> small = [shared] { return *shared; };
    InplaceFunction<int()> big = [shared, large] { return *shared + large[0]; };
    // One owner is the local pointer, and each of the two functions holds another.
    EXPECT_EQ(shared.use_count(), 3);
    {
        InplaceFunction<int()> smallCopy = small, bigCopy = big;
        EXPECT_EQ(shared.use_count(), 5);
        // A move hands the capture over, so the count stays at 5 and the source is left empty.
        InplaceFunction<int()> moved = std::move(smallCopy);
        EXPECT_FALSE(smallCopy);
        EXPECT_EQ(shared.use_count(), 5);
        EXPECT_EQ(moved(), 7);
        EXPECT_EQ(bigCopy(), 7 + 'x');
        // The assignment drops the small capture and copies the large one: one owner less, one
        // more, and still 5.
        moved = bigCopy;  // replaces a callable in place by one on the heap
        EXPECT_EQ(shared.use_count(), 5);
        EXPECT_EQ(moved(), 7 + 'x');
    }
    EXPECT_EQ(shared.use_count(), 3);
    small = nullptr;
    big = {};
    EXPECT_EQ(shared.use_count(), 1);
}

TEST(InplaceFunctionTest, ACallableKeepsItsStateAcrossCallsAndArgumentsPassThrough) {
    // The total lives in the stored lambda: 2 after the first call, 2 + 3 = 5 after the second.
    InplaceFunction<int(int)> counter = [total = 0](int step) mutable { return total += step; };
    counter(2);
    EXPECT_EQ(counter(3), 5);
    std::string text;
    InplaceFunction<void(std::string&, std::unique_ptr<int>)> append = [](std::string& to, std::unique_ptr<int> v) {
        to += std::to_string(*v);
    };
    append(text, std::make_unique<int>(4));
    EXPECT_EQ(text, "4");
}

TEST(InplaceFunctionTest, EmptySourcesMakeAnEmptyFunctionThatRefusesToBeCalled) {
    const std::function<void()> none;
    void (*nothing)() = nullptr;
    // An empty std::function and a null function pointer are callable types too. They must be
    // recognised as empty, or the wrapper would report a target that can't be called.
    const InplaceFunction<void()> cases[] = {InplaceFunction<void()>(), nullptr, none, nothing};
    for (const auto& f : cases) {
        EXPECT_FALSE(f);
        EXPECT_THROW(f(), std::bad_function_call);
    }
    int calls = 0;
    const std::function<void()> some = [&] { ++calls; };
    InplaceFunction<void()> wrapped = some;
    wrapped();
    EXPECT_EQ(calls, 1);
}

}  // namespace
