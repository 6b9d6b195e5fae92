#pragma once
// The one channel between the game's components: a static publish/subscribe registry keyed by the
// exact type of the record. Handlers run at once, on the publisher's stack, in subscription order.
//
//   characterDiedSubscription = GameEventBus::Subscribe(this, &EndPanelUIController::HandleCharacterDied);
//   GameEventBus::Publish(CharacterDiedEvent(GameCharacter::Player));
//   characterDiedSubscription.Dispose();
#include <cstdint>
#include <cstring>
#include <typeinfo>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "bus/RecordFields.h"

// Request records derive from this: handlers get the publisher's object and may overwrite its
// marked fields; the publisher reads them back after the publish. Event records are values that
// handlers only read.
struct RequestRecord {};

template <class T>
inline constexpr bool IsRequestRecord = std::is_base_of_v<RequestRecord, T>;

template <class T>
using HandlerArg = std::conditional_t<IsRequestRecord<T>, T&, const T&>;

// A handler with an identity: two handlers are equal when they call the same member function on
// the same object, the same free function, or the same small lambda with equal captures.
template <class TEvent>
class EventHandler {
public:
    using Arg = HandlerArg<TEvent>;

    EventHandler() = default;
    EventHandler(std::nullptr_t) {}

    template <class C>
    EventHandler(C* target, void (C::*method)(Arg)) {
        if (!target || !method) return;
        static_assert(sizeof method <= sizeof function_, "member function pointer too large");
        target_ = target;
        std::memcpy(function_, &method, sizeof method);
        invoke_ = [](const EventHandler& h, Arg e) {
            void (C::*m)(Arg);
            std::memcpy(&m, h.function_, sizeof m);
            (static_cast<C*>(h.target_)->*m)(e);
        };
    }

    EventHandler(void (*function)(Arg)) {
        if (!function) return;
        std::memcpy(function_, &function, sizeof function);
        invoke_ = [](const EventHandler& h, Arg e) {
            void (*f)(Arg);
            std::memcpy(&f, h.function_, sizeof f);
            f(e);
        };
    }

    // A lambda kept inline: it must be small and trivially copyable (capture pointers or
    // references, not strings).
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&, Arg> && !std::is_pointer_v<std::decay_t<F>> &&
                                                !std::is_same_v<std::decay_t<F>, EventHandler>>>
    EventHandler(F lambda) {
        static_assert(sizeof(F) <= sizeof function_, "capture at most two pointers in a bus lambda");
        static_assert(std::is_trivially_copyable_v<F>, "a bus lambda must be trivially copyable");
        std::memcpy(function_, &lambda, sizeof(F));
        invoke_ = [](const EventHandler& h, Arg e) {
            const F& f = *reinterpret_cast<const F*>(h.function_);
            const_cast<F&>(f)(e);
        };
    }

    bool IsEmpty() const { return invoke_ == nullptr; }
    void operator()(Arg e) const { invoke_(*this, e); }
    bool operator==(const EventHandler& o) const {
        return invoke_ == o.invoke_ && target_ == o.target_ && std::memcmp(function_, o.function_, sizeof function_) == 0;
    }

private:
    void (*invoke_)(const EventHandler&, Arg) = nullptr;
    void* target_ = nullptr;
    alignas(void*) unsigned char function_[2 * sizeof(void*)] = {};
};

class GameEventBus;

// The handle Subscribe returns. Disposing it unsubscribes its handler once; a second Dispose does
// nothing. It also disposes itself when destroyed. A copy starts empty (a subscription belongs to
// the component that made it, not to a clone of that component).
class EventSubscription {
public:
    EventSubscription() = default;
    EventSubscription(const EventSubscription&) {}
    EventSubscription(EventSubscription&& other) noexcept { Take(other); }
    EventSubscription& operator=(const EventSubscription&) = delete;
    EventSubscription& operator=(EventSubscription&& other) noexcept {
        if (this != &other) {
            Dispose();
            Take(other);
        }
        return *this;
    }
    ~EventSubscription() { Dispose(); }

    void Dispose() {
        if (!unsubscribe_) return;
        auto unsubscribe = std::exchange(unsubscribe_, nullptr);
        unsubscribe(storage_);
    }
    bool IsSet() const { return unsubscribe_ != nullptr; }
    explicit operator bool() const { return IsSet(); }

private:
    friend class GameEventBus;
    template <class TEvent>
    explicit EventSubscription(const EventHandler<TEvent>& handler);
    void Take(EventSubscription& other) {
        unsubscribe_ = std::exchange(other.unsubscribe_, nullptr);
        std::memcpy(storage_, other.storage_, sizeof storage_);
    }

    void (*unsubscribe_)(const unsigned char*) = nullptr;
    alignas(void*) unsigned char storage_[4 * sizeof(void*)] = {};
};

// Sees every record published, for the headless game's trace. Event records are reported as their
// publish begins; request records after the publish returned, with the values read back.
class PublishObserver {
public:
    virtual ~PublishObserver() = default;
    virtual void OnPublished(const char* typeName, const void* record, void (*visit)(const void*, RecordVisitor&)) = 0;
};

class GameEventBus {
public:
    GameEventBus() = delete;

    // Keep the handle: dropping it unsubscribes at once.
    template <class TEvent>
    [[nodiscard]] static EventSubscription Subscribe(EventHandler<TEvent> handler) {
        if (handler.IsEmpty()) throw std::invalid_argument("handler");
        Slot<TEvent>& slot = SlotFor<TEvent>();
        HandlerList<TEvent>* next = new HandlerList<TEvent>;
        if (slot.list) next->handlers = slot.list->handlers;
        next->handlers.push_back(handler);
        Replace(slot, next);
        return EventSubscription(handler);
    }
    template <class C, class TEvent>
    [[nodiscard]] static EventSubscription Subscribe(C* target, void (C::*method)(const TEvent&)) {
        return Subscribe<TEvent>(EventHandler<TEvent>(target, method));
    }
    template <class C, class TEvent, class = std::enable_if_t<IsRequestRecord<TEvent>>>
    [[nodiscard]] static EventSubscription Subscribe(C* target, void (C::*method)(TEvent&)) {
        return Subscribe<TEvent>(EventHandler<TEvent>(target, method));
    }

    // Removes the last registration equal to `handler`; anything else is ignored silently.
    template <class TEvent>
    static void Unsubscribe(EventHandler<TEvent> handler) {
        Slot<TEvent>& slot = SlotFor<TEvent>();
        if (handler.IsEmpty() || !slot.list) return;
        const auto& handlers = slot.list->handlers;
        for (std::size_t i = handlers.size(); i-- > 0;) {
            if (!(handlers[i] == handler)) continue;
            HandlerList<TEvent>* next = nullptr;
            if (handlers.size() > 1) {
                next = new HandlerList<TEvent>;
                next->handlers = handlers;
                next->handlers.erase(next->handlers.begin() + static_cast<std::ptrdiff_t>(i));
            }
            Replace(slot, next);
            return;
        }
    }
    template <class C, class TEvent>
    static void Unsubscribe(C* target, void (C::*method)(const TEvent&)) {
        Unsubscribe<TEvent>(EventHandler<TEvent>(target, method));
    }
    template <class C, class TEvent, class = std::enable_if_t<IsRequestRecord<TEvent>>>
    static void Unsubscribe(C* target, void (C::*method)(TEvent&)) {
        Unsubscribe<TEvent>(EventHandler<TEvent>(target, method));
    }

    // Calls every handler registered when the publish began. A failing handler is logged as an
    // exception and the others still run.
    template <class TEvent, class = std::enable_if_t<!IsRequestRecord<TEvent>>>
    static void Publish(const TEvent& record) {
        Observe(record);
        Dispatch<TEvent>(record);
    }
    template <class TEvent, class = std::enable_if_t<IsRequestRecord<TEvent>>>
    static void Publish(TEvent& request) {
        Dispatch<TEvent>(request);
        Observe(request);
    }

    // Drops every registration of every type.
    static void Clear();
    // Start-up: the bus never holds registrations left over from before the game started.
    static void ResetForPlayMode() { Clear(); }

    template <class TEvent>
    static bool HasEntry() {
        return SlotFor<TEvent>().list != nullptr;
    }
    template <class TEvent>
    static int SubscriberCount() {
        auto* list = SlotFor<TEvent>().list;
        return list ? static_cast<int>(list->handlers.size()) : 0;
    }
    // Number of record types that have at least one registration.
    static int EntryCount();

    static PublishObserver* SetPublishObserver(PublishObserver* observer);

private:
    template <class TEvent>
    struct HandlerList {
        std::uint32_t refs = 1;  // the slot's share plus one per publish in progress
        std::vector<EventHandler<TEvent>> handlers;
    };
    template <class TEvent>
    struct Slot {
        HandlerList<TEvent>* list = nullptr;
        bool registered = false;
    };

    template <class TEvent>
    static Slot<TEvent>& SlotFor() {
        static Slot<TEvent> slot;
        return slot;
    }
    template <class TEvent>
    static void Release(HandlerList<TEvent>* list) {
        if (list && --list->refs == 0) delete list;
    }
    template <class TEvent>
    static void Replace(Slot<TEvent>& slot, HandlerList<TEvent>* next) {
        if (!slot.registered) {
            slot.registered = true;
            RegisterClearer([] {
                Slot<TEvent>& s = SlotFor<TEvent>();
                Release(std::exchange(s.list, nullptr));
            }, [] { return SlotFor<TEvent>().list != nullptr; });
        }
        Release(std::exchange(slot.list, next));
    }

    template <class TEvent>
    static void Dispatch(HandlerArg<TEvent> record) {
        HandlerList<TEvent>* snapshot = SlotFor<TEvent>().list;
        if (!snapshot) return;
        ++snapshot->refs;  // the list is immutable; holding it is the snapshot
        for (const auto& handler : snapshot->handlers) {
            try {
                handler(record);
            } catch (const std::exception& e) {
                ReportHandlerFailure(RecordName<TEvent>(), e.what());
            } catch (...) {
                ReportHandlerFailure(RecordName<TEvent>(), "unknown exception");
            }
        }
        Release(snapshot);
    }

    template <class TEvent>
    static void Observe(const TEvent& record) {
        PublishObserver* observer = Observer();
        if (!observer) return;
        if constexpr (HasRecordFields<TEvent>) {
            observer->OnPublished(TEvent::TypeName, &record, [](const void* r, RecordVisitor& v) {
                static_cast<const TEvent*>(r)->VisitFields(v);
            });
        } else {
            observer->OnPublished(RecordName<TEvent>(), &record, nullptr);
        }
    }

    template <class TEvent>
    static const char* RecordName() {
        if constexpr (HasRecordFields<TEvent>) {
            return TEvent::TypeName;
        } else {
            return typeid(TEvent).name();
        }
    }

    static void RegisterClearer(void (*clear)(), bool (*hasEntry)());
    static void ReportHandlerFailure(const char* recordName, const char* what);
    static PublishObserver*& Observer();
};

template <class TEvent>
EventSubscription::EventSubscription(const EventHandler<TEvent>& handler) {
    static_assert(sizeof handler <= sizeof storage_);
    static_assert(std::is_trivially_copyable_v<EventHandler<TEvent>>);
    std::memcpy(storage_, &handler, sizeof handler);
    unsubscribe_ = [](const unsigned char* storage) {
        EventHandler<TEvent> h;
        std::memcpy(&h, storage, sizeof h);
        GameEventBus::Unsubscribe<TEvent>(h);
    };
}
