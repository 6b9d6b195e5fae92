/*
 * Pins down how the event bus delivers records: by exact type, in subscription order, and to
 * completion before Publish returns. Listeners append to one shared list of strings, so a test can
 * compare both which handlers ran and in what order. A registration is identified by its handler,
 * and is dropped either by Unsubscribe or through the handle that Subscribe returned. Plain events
 * reach handlers as const, while request records are passed by reference so that handlers can
 * write an answer back.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "EventLog.h"
#include "bus/GameEventBus.h"

namespace {

// A minimal event. TypeName is the text that appears in the failure log and in the JSON, and
// VisitFields supplies the JSON fields.
struct PingEvent {
    static constexpr const char* TypeName = "PingEvent";
    int Value = 0;
    void VisitFields(RecordVisitor& v) const { VisitField(v, "Value", Value); }
};
// Related by inheritance, but a different record type.
struct LoudPingEvent : PingEvent {
    static constexpr const char* TypeName = "LoudPingEvent";
};
// Deriving from RequestRecord makes this a request, so its handlers take a reference they may
// change.
struct DamageRequest : RequestRecord {
    static constexpr const char* TypeName = "DamageRequest";
    int Damage = 1;
    void VisitFields(RecordVisitor& v) const { VisitField(v, "Damage", Damage); }
};

// Records its calls under its own name, so two listeners writing to the same list can be told
// apart.
struct Listener {
    std::vector<std::string>* calls;
    std::string name;
    EventSubscription later;
    void Handle(const PingEvent& e) { calls->push_back(name + ":" + std::to_string(e.Value)); }
    void HandleOther(const PingEvent&) { calls->push_back(name + ":other"); }
    void Throw(const PingEvent&) { throw std::runtime_error("handler broke"); }
    void Double(DamageRequest& r) { r.Damage *= 2; }
    void AddThree(DamageRequest& r) { r.Damage += 3; }
};

class GameEventBusTest : public EngineTest {
protected:
    std::vector<std::string> calls;
    Listener a{&calls, "a", {}};
    Listener b{&calls, "b", {}};
};

}  // namespace

TEST_F(GameEventBusTest, PublishingWithoutSubscribersDoesNothing) {
    GameEventBus::Publish(PingEvent{1});
    // Publishing must not leave an empty entry behind for a type nobody listens to.
    EXPECT_FALSE(GameEventBus::HasEntry<PingEvent>());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(GameEventBusTest, HandlersRunInSubscriptionOrderAndMatchTheExactType) {
    auto s1 = GameEventBus::Subscribe(&a, &Listener::Handle);
    auto s2 = GameEventBus::Subscribe(&b, &Listener::Handle);
    GameEventBus::Publish(PingEvent{7});
    // Although this type derives from PingEvent, handlers of PingEvent are not called for it.
    GameEventBus::Publish(LoudPingEvent{});
    EXPECT_EQ(calls, (std::vector<std::string>{"a:7", "b:7"}));
}

TEST_F(GameEventBusTest, RegistrationsAreCountedAndRemovedByHandlerIdentity) {
    auto s1 = GameEventBus::Subscribe(&a, &Listener::Handle);
    // Subscribing the same handler again is not merged with the first: it adds a second
    // registration, and both run.
    auto s2 = GameEventBus::Subscribe(&a, &Listener::Handle);
    auto s3 = GameEventBus::Subscribe(&a, &Listener::HandleOther);
    GameEventBus::Publish(PingEvent{1});
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "a:1", "a:other"}));

    // One unsubscribe removes one equal registration, the last one.
    GameEventBus::Unsubscribe(&a, &Listener::Handle);
    // Left are one Handle and one HandleOther registration.
    EXPECT_EQ(GameEventBus::SubscriberCount<PingEvent>(), 2);
    // Same function on another object, or another function: not equal, nothing changes.
    GameEventBus::Unsubscribe(&b, &Listener::Handle);
    // An empty handler matches nothing here and is ignored, whereas Subscribe throws for it.
    GameEventBus::Unsubscribe<PingEvent>(EventHandler<PingEvent>());
    EXPECT_EQ(GameEventBus::SubscriberCount<PingEvent>(), 2);

    // Disposing a handle twice unsubscribes once.
    s3.Dispose();
    s3.Dispose();
    // HandleOther is gone. If the second Dispose() had counted again, or had removed another
    // handler, this would not be 1.
    EXPECT_EQ(GameEventBus::SubscriberCount<PingEvent>(), 1);
    calls.clear();
    GameEventBus::Publish(PingEvent{2});
    EXPECT_EQ(calls, (std::vector<std::string>{"a:2"}));
}

TEST_F(GameEventBusTest, TheLastUnsubscribeRemovesTheEntry) {
    // Entries are counted relative to this figure, so the test does not depend on the bus being
    // empty at the start.
    const int before = GameEventBus::EntryCount();
    auto s = GameEventBus::Subscribe(&a, &Listener::Handle);
    EXPECT_TRUE(GameEventBus::HasEntry<PingEvent>());
    EXPECT_EQ(GameEventBus::EntryCount(), before + 1);
    s.Dispose();
    EXPECT_FALSE(GameEventBus::HasEntry<PingEvent>());
    EXPECT_EQ(GameEventBus::EntryCount(), before);
    // Removing the entry is not final: the next subscription creates it anew.
    auto again = GameEventBus::Subscribe(&a, &Listener::Handle);
    EXPECT_TRUE(GameEventBus::HasEntry<PingEvent>());
}

TEST_F(GameEventBusTest, AnEmptyHandlerIsRefused) {
    // Caught by hand rather than with EXPECT_THROW, so that the message can be checked as well.
    try {
        EventSubscription refused = GameEventBus::Subscribe<PingEvent>(EventHandler<PingEvent>());
        FAIL() << "expected an invalid-argument error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "handler");
    }
    // The refusal must come before an entry for the type is made.
    EXPECT_FALSE(GameEventBus::HasEntry<PingEvent>());
}

TEST_F(GameEventBusTest, AFailingHandlerIsLoggedAndTheRestStillRun) {
    auto s1 = GameEventBus::Subscribe(&a, &Listener::Handle);
    // The failing handler sits between two working ones, so the test shows that the one after it
    // still runs.
    auto s2 = GameEventBus::Subscribe(&b, &Listener::Throw);
    auto s3 = GameEventBus::Subscribe(&b, &Listener::Handle);
    EXPECT_NO_THROW(GameEventBus::Publish(PingEvent{3}));
    EXPECT_EQ(calls, (std::vector<std::string>{"a:3", "b:3"}));
    // One failure gives one log entry, naming the record type and the exception's text.
    ASSERT_EQ(log.Count(eng::LogLevel::Exception), 1);
    EXPECT_EQ(log.Messages(eng::LogLevel::Exception)[0], "A handler of PingEvent failed: handler broke");
}

TEST_F(GameEventBusTest, ADispatchUsesTheHandlersRegisteredWhenItBegan) {
    // a unsubscribes b (still called this time) and subscribes a newcomer (called next time).
    Listener newcomer{&calls, "new", {}};
    // The handle exists before it holds a subscription, because the meddler needs its address
    // first. The meddler must subscribe ahead of b, so that it disposes of b's registration before
    // b's turn comes.
    auto sb = std::make_unique<EventSubscription>();
    struct Meddler {
        EventSubscription* victim;
        Listener* newcomer;
        EventSubscription added;
        void Handle(const PingEvent&) {
            victim->Dispose();
            // The check on `added` keeps a second event from subscribing the newcomer again.
            if (!added) added = GameEventBus::Subscribe(newcomer, &Listener::Handle);
        }
    } meddler{sb.get(), &newcomer, {}};
    auto sm = GameEventBus::Subscribe(&meddler, &Meddler::Handle);
    *sb = GameEventBus::Subscribe(&b, &Listener::Handle);
    GameEventBus::Publish(PingEvent{1});
    // The dispatch works from the handlers it began with: b is still called though already
    // removed, and the newcomer is not called yet.
    EXPECT_EQ(calls, (std::vector<std::string>{"b:1"}));
    calls.clear();
    GameEventBus::Publish(PingEvent{2});
    EXPECT_EQ(calls, (std::vector<std::string>{"new:2"}));
}

TEST_F(GameEventBusTest, NestedPublishesCompleteBeforeTheOuterHandlerGoesOn) {
    struct Relay {
        std::vector<std::string>* calls;
        void Handle(const PingEvent& e) {
            calls->push_back("outer:" + std::to_string(e.Value));
            // Only the value 1 publishes again, so the nesting stops after one level.
            if (e.Value == 1) GameEventBus::Publish(PingEvent{2});
            calls->push_back("outer done:" + std::to_string(e.Value));
        }
    } relay{&calls};
    auto s = GameEventBus::Subscribe(&relay, &Relay::Handle);
    GameEventBus::Publish(PingEvent{1});
    // The inner event runs from start to finish inside the outer handler; a bus that queued it
    // would give "outer done:1" second.
    EXPECT_EQ(calls, (std::vector<std::string>{"outer:1", "outer:2", "outer done:2", "outer done:1"}));
}

TEST_F(GameEventBusTest, RequestRecordsCarryTheLastWritersValueBack) {
    auto s1 = GameEventBus::Subscribe(&a, &Listener::Double);
    auto s2 = GameEventBus::Subscribe(&a, &Listener::AddThree);
    // A named variable, since the handlers write into this very object and the result is read from
    // it afterwards.
    DamageRequest request;
    GameEventBus::Publish(request);
    // The reverse order would give (1 + 3) * 2 = 8, so the value also proves the order.
    EXPECT_EQ(request.Damage, 5);  // (1 * 2) + 3, in subscription order
}

TEST_F(GameEventBusTest, ClearDropsEverythingAndOldHandlesStayHarmless) {
    auto s1 = GameEventBus::Subscribe(&a, &Listener::Handle);
    auto s2 = GameEventBus::Subscribe(&a, &Listener::Double);
    GameEventBus::Clear();
    EXPECT_EQ(GameEventBus::EntryCount(), 0);
    GameEventBus::Publish(PingEvent{1});
    EXPECT_TRUE(calls.empty());
    // The handle outlived its registration; disposing of it finds no entry and does nothing.
    s1.Dispose();
    auto s3 = GameEventBus::Subscribe(&b, &Listener::Handle);
    s2.Dispose();  // finds nothing equal
    // The stale handles must not take away b's registration, which was made after the clear.
    EXPECT_EQ(GameEventBus::SubscriberCount<PingEvent>(), 1);
}

TEST_F(GameEventBusTest, LambdasAndFreeFunctionsHaveIdentityToo) {
    bool flag = false;
    // A lambda written in place cannot be named again for Unsubscribe, so its handle is the way to
    // remove it.
    auto s = GameEventBus::Subscribe<PingEvent>([&flag](const PingEvent&) { flag = true; });
    GameEventBus::Publish(PingEvent{});
    EXPECT_TRUE(flag);
    s.Dispose();
    EXPECT_FALSE(GameEventBus::HasEntry<PingEvent>());

    // Static, so that the lambda below can use it without a capture; a lambda with captures would
    // not convert to a function pointer.
    static int hits = 0;
    void (*free)(const PingEvent&) = [](const PingEvent&) { ++hits; };
    auto f = GameEventBus::Subscribe<PingEvent>(free);
    GameEventBus::Publish(PingEvent{});
    // The same function pointer compares equal to the registered one, so no handle is needed. The
    // publish after this must not reach it.
    GameEventBus::Unsubscribe<PingEvent>(free);
    GameEventBus::Publish(PingEvent{});
    EXPECT_EQ(hits, 1);
}

TEST_F(GameEventBusTest, TheObserverSeesEventsAtPublishAndRequestsWithValuesReadBack) {
    EventLog events;
    struct Chain {
        void Handle(const PingEvent&) {
            // The request is published from inside the event's handler, so the log shows how the
            // two are ordered when nested.
            DamageRequest r;
            GameEventBus::Publish(r);
        }
        void Raise(DamageRequest& r) { r.Damage = 9; }
    } chain;
    auto s1 = GameEventBus::Subscribe(&chain, &Chain::Handle);
    auto s2 = GameEventBus::Subscribe(&chain, &Chain::Raise);
    GameEventBus::Publish(PingEvent{4});
    ASSERT_EQ(events.Entries().size(), 2u);
    // The event comes first although its handler finishes after the request, so it was recorded
    // before its handlers ran.
    EXPECT_EQ(events.Entries()[0].json, R"({"type":"PingEvent","Value":4})");
    // Damage starts at 1, and 9 is what the handler wrote, so a request is recorded after its
    // handlers have run.
    EXPECT_EQ(events.Entries()[1].json, R"({"type":"DamageRequest","Damage":9})");
}
