// The callable holder of per-frame callbacks: what it calls, where its callable goes when it
// moves, and when that callable is destroyed.
#include "engine/core/inline_function.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace {

using engine::InlineFunction;
using Action = InlineFunction<int(int)>;

int Twice(int x) { return 2 * x; }

// Small and large callables, a plain function and a std::function all call alike, before and
// after the holder moves, and the holder moved from is empty.
TEST(InlineFunctionTest, EveryKindOfCallableCallsAlikeBeforeAndAfterAMove) {
    const int offset = 5;
    std::array<int, 64> big{};  // far more than the holder keeps in place
    big[63] = 7;
    struct Case {
        const char* name;
        std::function<Action()> make;
        int at3;  // the result for 3
    };
    const Case cases[] = {
        {"small lambda", [&] { return Action([offset](int x) { return x + offset; }); }, 8},
        {"large lambda", [&] { return Action([big](int x) { return x + big[63]; }); }, 10},
        {"function", [] { return Action(&Twice); }, 6},
        {"std::function", [] { return Action(std::function<int(int)>(&Twice)); }, 6},
        {"move-only",
         [] { return Action([p = std::make_unique<int>(4)](int x) { return x * *p; }); }, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Action first = c.make();
        ASSERT_TRUE(first);
        EXPECT_EQ(first(3), c.at3);
        Action second = std::move(first);
        EXPECT_FALSE(first);  // a holder moved from is empty
        EXPECT_EQ(second(3), c.at3);
        Action third;
        third = std::move(second);
        EXPECT_FALSE(second);
        EXPECT_EQ(third(3), c.at3);
    }
}

TEST(InlineFunctionTest, NothingToCallMakesAnEmptyHolder) {
    EXPECT_FALSE(Action());
    EXPECT_FALSE(Action(nullptr));
    EXPECT_FALSE(Action(std::function<int(int)>()));
    int (*none)(int) = nullptr;
    EXPECT_FALSE(Action(none));
    EXPECT_THROW(Action()(1), std::bad_function_call);
}

// Its captures go exactly once: when the holder is emptied, replaced or destroyed, never when
// it moves. While they go the holder reads empty, so their destructor may fill it again.
TEST(InlineFunctionTest, CapturesAreReleasedOnceAndTheHolderIsEmptyWhileTheyGo) {
    struct Farewell {
        InlineFunction<void()>* holder = nullptr;
        std::string* seen = nullptr;
        ~Farewell() {
            if (!holder) return;
            *seen += *holder ? "full;" : "empty;";
            *holder = [] {};  // a destructor that reaches back and fills the holder
        }
    };
    auto share = std::make_shared<int>(0);
    std::string seen;
    {
        InlineFunction<void()> holder;
        auto farewell = std::make_shared<Farewell>();
        farewell->holder = &holder;
        farewell->seen = &seen;
        holder = [share, farewell] {};
        farewell.reset();
        EXPECT_EQ(share.use_count(), 2);
        InlineFunction<void()> moved = std::move(holder);
        EXPECT_EQ(share.use_count(), 2);
        holder = std::move(moved);
        holder = nullptr;  // the captures go here, once
        EXPECT_EQ(share.use_count(), 1);
        EXPECT_EQ(seen, "empty;");
        EXPECT_TRUE(holder);  // filled again by the destructor
    }
    EXPECT_EQ(share.use_count(), 1);
}

}  // namespace
