/*
 * Searches a scene tree level by level through one shared queue, and passes the parent test and
 * the layer change on to Util.
 */
#include "game/services/Utils.h"

#include "game/services/Util.h"

namespace game {

Utils::Node* Utils::FindTrans(Node* par_trans, std::string_view name, bool include_unactive) {
    if (par_trans == nullptr) return nullptr;
    s_queue_tran.clear();
    s_queue_tran.push_back(par_trans);
    while (!s_queue_tran.empty()) {
        Node* node = s_queue_tran.front();
        s_queue_tran.pop_front();
        if (node->name() == name && (include_unactive || node->activeInHierarchy())) {
            // Empties the shared queue on a hit, so it keeps no pointers to nodes that may be
            // destroyed later.
            s_queue_tran.clear();
            return node;
        }
        for (const auto& child : node->children())
            s_queue_tran.push_back(child.get());
    }
    return nullptr;
}

bool Utils::CheckIsChild(const Node* child, const Node* parent) {
    // Util takes the parent first, so the arguments swap places.
    return Util::IsChild(parent, child);
}

void Utils::SetLayer(Node* obj, int layer) {
    Util::SetLayer(obj, layer);
}

}  // namespace game
