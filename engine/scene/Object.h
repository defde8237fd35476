#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// Identity of a live object: a slot and the generation it had when the object was made.
/// A handle whose slot has moved on to another generation names nothing.
struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live object
    bool operator==(const Handle&) const = default;
};

/// Base of scene objects and components: the handle that weak references use.
/// Objects are owned by their scene, parent or object; destroy them with Destroy().
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    Handle handle() const { return m_handle; }
    /// True once Destroy was asked; the object still exists until the end of the frame.
    bool IsDestroying() const { return m_destroying; }

    /// The object named by a handle, or null once it is gone.
    static Object* FromHandle(Handle handle);
    /// Number of live objects (for tests and leak checks).
    static size_t LiveCount();

protected:
    Object();

private:
    friend class ObjectLifecycle;
    Handle m_handle;
    bool m_destroying = false;
};

/// A weak reference: reads as null once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : m_handle(target ? static_cast<const Object*>(target)->handle() : Handle{}) {}

    T* Get() const { return static_cast<T*>(Object::FromHandle(m_handle)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    Handle handle() const { return m_handle; }
    void Reset() { m_handle = {}; }

    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

private:
    Handle m_handle;
};

}  // namespace engine
