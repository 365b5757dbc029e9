#pragma once
// Object is anything a Ref can point at (scene objects and components). Ref<T> is the only way code outside
// the owner holds on to one: it knows when its target was destroyed.
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

class Object;

/// Thrown when a dead or empty Ref is dereferenced. The callback guard logs it with the object path.
class MissingObject : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Shared between an object and every Ref to it; outlives the object.
struct ObjectHandle {
    Object* object = nullptr;  ///< null once the object is gone
};

class Object {
public:
    Object() : handle_(std::make_shared<ObjectHandle>(ObjectHandle{this})) {}
    Object(const Object&) = delete;
    virtual ~Object() { handle_->object = nullptr; }
    /// False once Destroy was called on it (it is deleted at the end of the frame).
    bool IsDestroying() const { return destroying_; }
    const std::shared_ptr<ObjectHandle>& Handle() const { return handle_; }

protected:
    // Assigning one object's state to another leaves the target's identity alone (its handle, its
    // destruction): a spawned object made fresh again for reuse takes its state from a pristine copy.
    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): it takes nothing, so assigning itself is harmless
    Object& operator=(const Object&) { return *this; }
    bool destroying_ = false;
    friend class Runtime;

private:
    std::shared_ptr<ObjectHandle> handle_;
};

/// A handle to an object owned elsewhere. `if (ref)` is false once the target is deleted or before it is
/// set. Dereferencing an empty or dead Ref throws MissingObject. Copying allocates nothing.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>> Ref(const Ref<U>& o)
        : ptr_(o.ptr_), handle_(o.handle_) {}

    void Reset(T* p = nullptr) {
        ptr_ = p;
        handle_ = p ? static_cast<const Object*>(p)->Handle() : nullptr;
    }
    Ref& operator=(T* p) {
        Reset(p);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }

    /// The target, or nullptr when empty or dead.
    T* get() const { return (handle_ && handle_->object) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    T& Checked() const {
        T* p = get();
        if (!p) throw MissingObject("dereferenced a missing object reference");
        return *p;
    }
    template <class U> friend class Ref;
    T* ptr_ = nullptr;
    std::shared_ptr<ObjectHandle> handle_;
};

}  // namespace engine
