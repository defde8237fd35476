// The enabled lists outlive the components the context frees at exit: a light, a camera and
// a renderer still enabled then take themselves out of lists that are still there.
#include "engine/render/EnabledList.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace {

using engine::SceneObject;

TEST(EnabledListDeathTest, ExitWithEnabledComponentsLeavesNoListBehind) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            engine::SceneManager::NewScene("Scenes/Exit");
            for (int i = 0; i < 4; ++i) {
                SceneObject* o = SceneObject::Create("lit");
                o->AddComponent<engine::Light>();
                o->AddComponent<engine::MeshRenderer>();
                o->AddComponent<engine::Camera>();
            }
            if (engine::EnabledList<engine::Light>::items().size() != 4) std::abort();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
