#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace game {

/// A one-shot button: a tap runs every confirm callback, then removes the button. When a
/// callback refuses (returns false), the button stays and `RefuseEvents` run instead
/// (grid events at cell (0, 0): a refusal sound, a tip panel).
class UISingleButton : public engine::Component, public engine::IPointerClickHandler {
public:
    using ConfirmDelegate = std::function<bool()>;
    std::vector<int> RefuseEvents;

    int AddConfirm(ConfirmDelegate cb);
    void RemoveConfirm(int token);
    int confirmCount() const { return static_cast<int>(m_confirm.size()); }

    void OnPointerClick(engine::PointerEventData& e) override;

private:
    std::vector<std::pair<int, ConfirmDelegate>> m_confirm;
    int m_nextToken = 0;
};

}  // namespace game
