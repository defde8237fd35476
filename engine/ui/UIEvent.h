#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// A list of listeners called in the order added (a button's click list, a slider's
/// value change). Listeners may add or remove listeners while it is invoked: those added
/// run from the next invocation, those removed are skipped at once.
template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    /// Returns a token for RemoveListener.
    int AddListener(Listener listener) {
        m_entries.push_back({++m_nextToken, std::move(listener)});
        return m_nextToken;
    }
    void RemoveListener(int token) {
        for (auto& e : m_entries)
            if (e.token == token) e.listener = nullptr;
    }
    void RemoveAllListeners() {
        for (auto& e : m_entries)
            e.listener = nullptr;
    }
    int listenerCount() const {
        int n = 0;
        for (const auto& e : m_entries)
            n += e.listener ? 1 : 0;
        return n;
    }
    void Invoke(Args... args) {
        const size_t count = m_entries.size();
        for (size_t i = 0; i < count && i < m_entries.size(); ++i) {
            if (!m_entries[i].listener) continue;
            auto listener = m_entries[i].listener;  // it may remove itself while running
            listener(args...);
        }
        std::erase_if(m_entries, [](const Entry& e) { return !e.listener; });
    }

private:
    struct Entry {
        int token;
        Listener listener;
    };
    std::vector<Entry> m_entries;
    int m_nextToken = 0;
};

}  // namespace engine
