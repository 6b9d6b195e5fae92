/*
 * Keeps click listeners in call order and lets them add or remove listeners while the event is
 * running. Removal only flags an entry, and Compact erases the flagged ones when no Invoke is in
 * progress. Until then the indices used by a running Invoke keep pointing at the same listeners.
 */
#include "ui/ClickEvent.h"

#include <algorithm>
#include <exception>
#include <string>

#include "core/Log.h"

namespace eng {

// The returned reference holds only until the list next changes, so callers fill in the entry at
// once.
ClickEvent::Listener& ClickEvent::Add(std::function<void()> call) {
    Listener l;
    l.id = nextId_++;
    l.call = std::move(call);
    listeners_.push_back(std::move(l));
    return listeners_.back();
}

ClickEvent::ListenerId ClickEvent::AddListener(std::function<void()> callback) { return Add(std::move(callback)).id; }

bool ClickEvent::RemoveListener(ListenerId id) {
    bool any = false;
    for (Listener& l : listeners_)
        if (!l.removed && l.id == id) l.removed = any = true;
    Compact();
    return any;
}

// Listeners added as plain callables have a null target and cannot match here; they go by id.
bool ClickEvent::RemoveMatching(const void* target, const MethodKey& method) {
    bool any = false;
    for (Listener& l : listeners_)
        if (!l.removed && l.target && l.target == target && l.method == method) l.removed = any = true;
    Compact();
    return any;
}

void ClickEvent::RemoveAllListeners() {
    for (Listener& l : listeners_) l.removed = true;
    Compact();
}

int ClickEvent::ListenerCount() const {
    return static_cast<int>(std::count_if(listeners_.begin(), listeners_.end(), [](const Listener& l) { return !l.removed; }));
}

void ClickEvent::Invoke() {
    ++invoking_;
    for (std::size_t i = 0, n = listeners_.size(); i < n; ++i) {
        // By index and copied out: a listener may add others, which can move the storage.
        if (listeners_[i].removed || (listeners_[i].hasOwner && !listeners_[i].owner)) continue;
        const std::function<void()> call = listeners_[i].call;
        try {
            call();
        } catch (const std::exception& e) {
            Log::Exception(std::string("A click listener threw: ") + e.what());
        } catch (...) {
            Log::Exception("A click listener threw an unknown exception.");
        }
    }
    --invoking_;
    Compact();
}

void ClickEvent::Compact() {
    // A listener may invoke the event again. The inner call then leaves the count at 1, and
    // erasing waits for the outer one.
    if (invoking_ > 0) return;
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [](const Listener& l) { return l.removed; }),
                     listeners_.end());
}

}  // namespace eng
