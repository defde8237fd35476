/*
 * Gives the registries the string names of the camera components' fields, so that scene and
 * template files can set them.
 */
#include "engine/cinema/CinemaComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/cinema/CinemaBrain.h"
#include "engine/cinema/FreeLookRig.h"
#include "engine/cinema/TargetGroup.h"

namespace engine {

void RegisterCinemaComponents() {
    ComponentRegistry::Register<CinemaBrain>("CinemaBrain")
        .Field("defaultBlend", &CinemaBrain::defaultBlend)
        .Range(0);
    // FreeLookRig::DoUpdate clamps verticalAxis to 0 to 1 again, which also covers values set from
    // code.
    ComponentRegistry::Register<FreeLookRig>("FreeLookRig")
        .Field("follow", &FreeLookRig::follow)
        .Field("lookAt", &FreeLookRig::lookAt)
        .Field("priority", &FreeLookRig::priority)
        .Field("radius", &FreeLookRig::radius)
        .Field("height", &FreeLookRig::height)
        .Field("verticalAxis", &FreeLookRig::verticalAxis)
        .Range(0, 1);
    // A member is a plain value, not a component, so it goes to TypeRegistry; TargetGroup's
    // targets field is registered after it.
    TypeRegistry::Register<TargetGroupMember>("TargetGroupMember")
        .Field("target", &TargetGroupMember::target)
        .Field("weight", &TargetGroupMember::weight)
        .Field("radius", &TargetGroupMember::radius);
    ComponentRegistry::Register<TargetGroup>("TargetGroup").Field("targets", &TargetGroup::targets);
}

}  // namespace engine
