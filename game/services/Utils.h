#pragma once

#include <deque>
#include <string_view>

#include "engine/scene/SceneObject.h"

namespace game {

/// Named-node search for dialogue labels and city buildings, and two tree operations.
/// Main thread only: FindTrans keeps one queue for all searches.
class Utils {
public:
    using Node = engine::SceneObject;

    /// Breadth first from `par_trans` itself: the first node named `name` that is active in
    /// the tree, or any such node with `include_unactive`.
    static Node* FindTrans(Node* par_trans, std::string_view name, bool include_unactive);
    static bool CheckIsChild(const Node* child, const Node* parent);
    static void SetLayer(Node* obj, int layer);

private:
    inline static std::deque<Node*> s_queue_tran;
};

}  // namespace game
