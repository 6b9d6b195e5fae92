#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

namespace eng {

class Object;

// Shared between an object and every Ref to it, so that a Ref can tell when its object is gone.
struct LifeToken {
    Object* object = nullptr;  // null once the object has been destroyed
    std::uint32_t refs = 1;    // the object's own share plus one per Ref
};

// Anything a scene can hold a reference to: scene objects, transforms, components, assets.
class Object {
public:
    Object();
    // A copy is a new object with its own identity (used when cloning components).
    Object(const Object&);
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    virtual const std::string& GetName() const = 0;
    LifeToken* Token() const { return token_; }

private:
    LifeToken* token_;
};

namespace detail {
void ReleaseToken(LifeToken* token);

// While a hierarchy is being cloned, every Ref copied is recorded so that Refs pointing into
// the original hierarchy can be re-pointed at the copy once all copies exist.
using RefFixup = void (*)(void* ref, Object* (*lookup)(const void* map, LifeToken*), const void* map);
inline void* activeCloneMap = nullptr;  // the engine runs on one thread
void TrackClonedRef(void* ref, RefFixup fixup);

template <class T>
Object* AsObject(T* p) {
    if constexpr (std::is_base_of_v<Object, T>) {
        return p;
    } else {
        return dynamic_cast<Object*>(p);
    }
}
}  // namespace detail

// A non-owning reference that reads as absent once its object has been destroyed (the "alive
// test"). T may be an object type or an interface implemented by one.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Attach(p); }
    Ref(const Ref& other) : ptr_(other.ptr_), token_(other.token_) {
        Retain();
        TrackIfCloning();
    }
    Ref(Ref&& other) noexcept : ptr_(other.ptr_), token_(other.token_) {
        other.ptr_ = nullptr;
        other.token_ = nullptr;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.RawUnchecked()), token_(other.Token()) {
        Retain();
    }
    ~Ref() { Release(); }

    Ref& operator=(const Ref& other) {
        if (this != &other) {
            Ref copy(other);
            Swap(copy);
        }
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        Ref moved(std::move(other));
        Swap(moved);
        return *this;
    }
    Ref& operator=(T* p) {
        Ref r(p);
        Swap(r);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        Release();
        return *this;
    }

    bool IsAlive() const { return token_ && token_->object; }
    explicit operator bool() const { return IsAlive(); }
    T* Get() const { return IsAlive() ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    // The object as an engine object, or null when gone (for names in logs and traces).
    Object* GetObject() const { return token_ ? token_->object : nullptr; }

    // Same target, whether alive or not.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return token_ == other.Token();
    }
    bool operator==(const T* p) const { return Get() == p; }

    LifeToken* Token() const { return token_; }
    T* RawUnchecked() const { return ptr_; }

private:
    void Attach(T* p) {
        if (!p) return;
        Object* o = detail::AsObject(p);
        if (!o) return;
        ptr_ = p;
        token_ = o->Token();
        Retain();
    }
    void Retain() {
        if (token_) ++token_->refs;
    }
    void Release() {
        if (token_) detail::ReleaseToken(token_);
        token_ = nullptr;
        ptr_ = nullptr;
    }
    void Swap(Ref& other) noexcept {
        std::swap(ptr_, other.ptr_);
        std::swap(token_, other.token_);
    }
    void TrackIfCloning() {
        if (detail::activeCloneMap && token_) detail::TrackClonedRef(this, &Ref::Fixup);
    }
    // Re-point at the copy of the original target. Both have the same most-derived type, so the
    // T sub-object sits at the same offset from the object base in each.
    static void Fixup(void* self, Object* (*lookup)(const void*, LifeToken*), const void* map) {
        Ref& r = *static_cast<Ref*>(self);
        if (!r.token_ || !r.token_->object) return;
        Object* oldObject = r.token_->object;
        Object* copy = lookup(map, r.token_);
        if (!copy) return;
        auto offset = reinterpret_cast<const char*>(r.ptr_) - reinterpret_cast<const char*>(oldObject);
        T* moved = reinterpret_cast<T*>(reinterpret_cast<char*>(copy) + offset);
        r.Release();
        r.ptr_ = moved;
        r.token_ = copy->Token();
        r.Retain();
    }

    T* ptr_ = nullptr;
    LifeToken* token_ = nullptr;
};

// Name of a referenced object, or empty when it is gone.
template <class T>
const std::string& NameOf(const Ref<T>& ref) {
    static const std::string empty;
    Object* o = ref.GetObject();
    return o ? o->GetName() : empty;
}

}  // namespace eng
