#pragma once

#include <string>

#include "engine/graph/GraphRegistry.h"
#include "game/story/BaseEventNode.h"

namespace game {

/// Registers a story node kind; it declares its own ports and fields after this:
///
///     RegisterStoryNode<WaitNode>("WaitNode").Input("enter").Field("data", &WaitNode::data)
///         .Output("exit");
template <class T>
engine::NodeKindBuilder<T> RegisterStoryNode(std::string name) {
    static_assert(std::is_base_of_v<StoryBaseNode, T>);
    return engine::GraphRegistry::RegisterNode<T>(std::move(name));
}

/// The same for an event-gated kind, with its `enter` port and the `EnterEvents` and
/// `SendEvents` fields every such kind has:
///
///     RegisterEventNode<SLG_BuildNode>("SLG_BuildNode")
///         .Field("BuildingId", &SLG_BuildNode::BuildingId)
///         .Output("BuildSuccess").Output("BuildFail");
template <class T>
engine::NodeKindBuilder<T> RegisterEventNode(std::string name) {
    static_assert(std::is_base_of_v<BaseEventNode, T>);
    auto kind = engine::GraphRegistry::RegisterNode<T>(std::move(name));
    kind.Input("enter")
        .Field("EnterEvents", &BaseEventNode::EnterEvents)
        .Field("SendEvents", &BaseEventNode::SendEvents);
    return kind;
}

}  // namespace game
