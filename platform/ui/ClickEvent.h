#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

#include "core/Object.h"

namespace eng {

// The click listeners of a button. A listener is a member function of an object, removable by
// naming the same object and method again, or any callable, removable by the id it was given.
// A listener added while the event runs is first called at the next click; one removed is not
// called again, not even later in the running click. A listener whose engine object has been
// destroyed is skipped.
//
// A copy starts without listeners (like a copied event subscription): listeners are wired by code
// at run time to their owners, so a cloned button never calls into the original's owners; whoever
// clones a button connects the clone.
class ClickEvent {
public:
    using ListenerId = std::uint32_t;

    ClickEvent() = default;
    ClickEvent(const ClickEvent&) {}
    ClickEvent& operator=(const ClickEvent&) = delete;

    ListenerId AddListener(std::function<void()> callback);
    template <class T>
    void AddListener(T* target, void (T::*method)()) {
        Listener& l = Add([target, method] { (target->*method)(); });
        l.target = target;
        l.method = KeyOf(method);
        if constexpr (std::is_base_of_v<Object, T>) {
            l.owner = target;
            l.hasOwner = true;
        }
    }

    // Removes every listener with that id, or that object and method. True if any was removed.
    bool RemoveListener(ListenerId id);
    template <class T>
    bool RemoveListener(T* target, void (T::*method)()) {
        return RemoveMatching(target, KeyOf(method));
    }
    void RemoveAllListeners();
    int ListenerCount() const;

    // Calls the listeners in the order they were added. An exception from one is logged and the
    // others still run.
    void Invoke();

private:
    using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;
    template <class M>
    static MethodKey KeyOf(M method) {
        static_assert(sizeof(M) <= sizeof(MethodKey), "unexpected member pointer size");
        MethodKey key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }

    struct Listener {
        ListenerId id = 0;
        const void* target = nullptr;
        MethodKey method{};
        Ref<Object> owner;
        bool hasOwner = false;
        bool removed = false;
        std::function<void()> call;
    };
    Listener& Add(std::function<void()> call);
    bool RemoveMatching(const void* target, const MethodKey& method);
    void Compact();

    std::vector<Listener> listeners_;
    ListenerId nextId_ = 1;
    int invoking_ = 0;
};

}  // namespace eng
