#pragma once

#include <algorithm>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace game {

/// Stores a dictionary as two parallel lists for a serialiser, and rebuilds it.
template <class TKey, class TValue>
class Serialization {
public:
    using Dictionary = std::unordered_map<TKey, TValue>;

    std::vector<TKey> keys;
    std::vector<TValue> values;

    explicit Serialization(Dictionary target) : m_target(std::move(target)) {}

    Dictionary& _Dict() { return m_target; }
    void _Dict(Dictionary target) { m_target = std::move(target); }
    void Clear() { m_target.clear(); }

    void OnBeforeSerialize() {
        keys.clear();
        values.clear();
        keys.reserve(m_target.size());
        values.reserve(m_target.size());
        for (const auto& [key, value] : m_target) {
            keys.push_back(key);
            values.push_back(value);
        }
    }

    /// Surplus entries of the longer list are ignored; a repeated key throws.
    void OnAfterDeserialize() {
        const size_t n = std::min(keys.size(), values.size());
        Dictionary rebuilt;
        rebuilt.reserve(n);
        for (size_t i = 0; i < n; ++i) {
            if (!rebuilt.emplace(keys[i], values[i]).second)
                throw std::invalid_argument("An item with the same key has already been added.");
        }
        m_target = std::move(rebuilt);
    }

private:
    Dictionary m_target;
};

}  // namespace game
