// The event bus: exact-type delivery, removal, and listeners that change the bus while it delivers.
#include "tops/EventDispatcher.h"
#include <gtest/gtest.h>

namespace {
struct Other : BaseEvent {};
struct DerivedClear : ClearDrawLineEvent {};
}  // namespace

TEST(EventDispatcher, DeliversOnlyToTheEventsExactType) {
    EventDispatcher::Clear();
    int clears = 0, others = 0;
    EventDispatcher::AddListener<ClearDrawLineEvent>([&](const ClearDrawLineEvent&) { ++clears; });
    EventDispatcher::AddListener<Other>([&](const Other&) { ++others; });
    EventDispatcher::Raise(ClearDrawLineEvent{});
    const BaseEvent& asBase = Other{};
    EventDispatcher::Raise(asBase);  // the dynamic type decides, not the static one
    EventDispatcher::Raise(DerivedClear{});
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(others, 1);
}

TEST(EventDispatcher, RemovedListenersAreNotCalledEvenMidRaise) {
    EventDispatcher::Clear();
    int first = 0, second = 0;
    EventDispatcher::Handle h2 = 0;
    EventDispatcher::AddListener<ClearDrawLineEvent>([&](const ClearDrawLineEvent&) {
        ++first;
        EventDispatcher::RemoveListener(h2);
    });
    h2 = EventDispatcher::AddListener<ClearDrawLineEvent>([&](const ClearDrawLineEvent&) { ++second; });
    EventDispatcher::Raise(ClearDrawLineEvent{});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(EventDispatcher::ListenerCount(), 1);
    EventDispatcher::RemoveListener(0);       // never a live handle
    EventDispatcher::RemoveListener(h2);      // already gone
    EXPECT_EQ(EventDispatcher::ListenerCount(), 1);
}
