#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace app {

/// 1-based line of a byte offset of `text`.
int LineAtOffset(std::string_view text, std::size_t offset);

/// The lines of the keys and list items of a JSON text, by place (the keys and list indexes
/// from the top, as LoadContext::Where names them), for messages about a parsed file. Reads
/// the text without recursion, in time linear in its length; places deeper than `maxDepth`
/// are not kept.
class JsonLines {
public:
    explicit JsonLines(std::string_view text, std::size_t maxDepth = 512);

    /// The line of the place, or of the nearest enclosing place the text has; 1 for the top.
    [[nodiscard]] int LineOf(const std::vector<std::string>& where) const;

private:
    // By a hash of the place, so that deep places cost no more than shallow ones.
    std::unordered_map<std::uint64_t, int> m_lines;
};

}  // namespace app
