#pragma once

namespace engine {

/// A callback bound to a receiver and one of its methods. Two handlers are equal when
/// both the receiver and the method are equal, so the same pair registered twice can be
/// found and removed:
///
///     auto h = BoundHandler<float>::Of<&Clock::Tick>(this);
///
/// Free functions bind with a null receiver: `BoundHandler<int>::Of<&OnValue>()`.
template <class... Args>
class BoundHandler {
public:
    BoundHandler() = default;

    template <auto Method, class T>
    static BoundHandler Of(T* receiver) {
        return BoundHandler(receiver, &Thunk<T, Method>);
    }

    template <auto Function>
    static BoundHandler Of() {
        return BoundHandler(nullptr, &FreeThunk<Function>);
    }

    void operator()(Args... args) const { m_call(m_receiver, args...); }
    explicit operator bool() const { return m_call != nullptr; }
    const void* Receiver() const { return m_receiver; }

    bool operator==(const BoundHandler& o) const {
        return m_receiver == o.m_receiver && m_call == o.m_call;
    }

private:
    using Call = void (*)(void*, Args...);

    BoundHandler(void* receiver, Call call) : m_receiver(receiver), m_call(call) {}

    // One instantiation per (class, method), so the thunk's address names the method.
    template <class T, auto Method>
    static void Thunk(void* receiver, Args... args) {
        (static_cast<T*>(receiver)->*Method)(args...);
    }
    template <auto Function>
    static void FreeThunk(void*, Args... args) {
        Function(args...);
    }

    void* m_receiver = nullptr;
    Call m_call = nullptr;
};

}  // namespace engine
