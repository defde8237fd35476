/*
 * Feeds presses, moves, releases and touches to the pointer event layer, runs frames and compares
 * the handler calls that come out. Two objects can be hit: a touch surface and a small square
 * button in front of it. Handlers write the object's name and the event to one shared list, so an
 * expected list shows both the order of events and who received them. The fixture registers the
 * square before each test and removes it afterwards, and input given between two frames is
 * delivered in order by the next one.
 */
#include "engine/ui/PointerEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/TouchSurface.h"

namespace {

using namespace engine;

std::vector<std::string> g_calls;

// Takes every event of a gesture in one component, so an event that should not come shows up in
// the list as an extra entry.
class Handler : public Component,
                public IPointerDownHandler,
                public IPointerUpHandler,
                public IPointerClickHandler,
                public IBeginDragHandler,
                public IDragHandler,
                public IEndDragHandler {
public:
    void OnPointerDown(PointerEventData& e) override { Log("down", e); }
    void OnPointerUp(PointerEventData& e) override { Log("up", e); }
    void OnPointerClick(PointerEventData& e) override { Log("click", e); }
    void OnBeginDrag(PointerEventData& e) override { Log("begin", e); }
    void OnDrag(PointerEventData& e) override {
        // The horizontal step, cut to a whole number, becomes part of the entry: a move from 510
        // to 530 is recorded as "drag20". Vertical movement isn't recorded.
        Log("drag" + std::to_string(static_cast<int>(e.delta.x)), e);
    }
    void OnEndDrag(PointerEventData& e) override { Log("end", e); }

private:
    void Log(const std::string& what, const PointerEventData&) {
        g_calls.push_back(sceneObject().name() + "." + what);
    }
};

// Subscribes in Start, as buttons' listeners do; a click before that would be lost.
class Listener : public Component, public IPointerClickHandler {
public:
    void Start() override { m_started = true; }
    void OnPointerClick(PointerEventData&) override {
        // A click is recorded in both cases, so one that comes too early reads "not started"
        // instead of just being absent.
        g_calls.push_back(m_started ? "heard" : "not started");
    }

private:
    bool m_started = false;
};

// In its first Update, puts a listener where the button is (a panel opened by a timer).
class Opener : public Component {
public:
    // Points to the test's own variable, which also serves as the flag that the panel has been
    // made. It must be set before the first Update, which reads through it unchecked.
    SceneObject** made = nullptr;
    void Update() override {
        if (*made) return;
        *made = SceneObject::Create("panel");
        (*made)->AddComponent<Listener>();
    }
};

// A square "button" in front of the touch surface.
class Square : public PointerRaycaster {
public:
    SceneObject* object = nullptr;
    // Higher than the surface's order, so where both are hit the button comes first and takes the
    // gesture.
    int order() const override { return 10; }
    void RaycastAll(Vec2 p, std::vector<SceneObject*>& out) const override {
        // The limits are exclusive: (60, 60) hits, while x = 100 misses. With no object set,
        // nothing is hit.
        if (object && p.x < 100 && p.y < 100) out.push_back(object);
    }
};

class PointerEventsTest : public testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        SceneManager::NewScene("Untitled");
        auto* surface = SceneObject::Create("surface");
        surface->AddComponent<TouchSurface>();
        surface->AddComponent<Handler>();
        square.object = SceneObject::Create("button");
        square.object->AddComponent<Handler>();
        // The event layer is given the address of a fixture member, so TearDown has to remove it
        // before the fixture is destroyed.
        PointerEvents::AddRaycaster(&square);
    }
    void TearDown() override {
        PointerEvents::RemoveRaycaster(&square);
        FrameLoop::Reset();
    }
    void Frame() { FrameLoop::RunFrame(1.0f / 60); }
    Square square;
};

TEST_F(PointerEventsTest, Gestures) {
    struct Step {
        char action;  // p press, m move, r release
        Vec2 at;
        bool frame = true;  // false: the next step comes before the next frame, as a
                            // window delivers a quick gesture between two frames
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> want;
    };
    // The pressed object also gets the up event, wherever the release happens; a click needs a
    // release over the same object and no drag. Each drag counts from the last point delivered: in
    // the case that ends at 540, the first drag reaches 510, and the move to 530 shares its frame
    // with the release, so one drag of 540 - 510 = 30 follows.
    const Case cases[] = {
        {"tap on the surface",
         {{'p', {500, 500}}, {'r', {500, 500}}},
         {"surface.down", "surface.up", "surface.click"}},
        {"tap on the button",
         {{'p', {50, 50}}, {'r', {60, 60}}},
         {"button.down", "button.up", "button.click"}},
        {"press button, release elsewhere",
         {{'p', {50, 50}}, {'r', {500, 500}}},
         {"button.down", "button.up"}},
        {"drag on the surface",
         {{'p', {500, 500}}, {'m', {510, 500}}, {'m', {530, 500}}, {'r', {530, 500}}},
         {"surface.down", "surface.begin", "surface.drag10", "surface.drag20", "surface.up",
          "surface.end"}},
        {"a move to the same point is a drag",
         {{'p', {500, 500}}, {'m', {500, 500}}, {'r', {500, 500}}},
         {"surface.down", "surface.begin", "surface.drag0", "surface.up", "surface.end"}},
        {"moves without a press do nothing", {{'m', {10, 10}}, {'r', {10, 10}}}, {}},
        {"press, move and release in one frame",
         {{'p', {500, 500}, false}, {'m', {520, 500}, false}, {'r', {520, 500}}},
         {"surface.down", "surface.begin", "surface.drag20", "surface.up", "surface.end"}},
        // A move in the release's frame drags to where the pointer went up.
        {"moves in the frames of the press and of the release",
         {{'p', {500, 500}, false}, {'m', {510, 500}}, {'m', {530, 500}, false}, {'r', {540, 500}}},
         {"surface.down", "surface.begin", "surface.drag10", "surface.drag30", "surface.up",
          "surface.end"}},
        {"press and release elsewhere in one frame is no drag",
         {{'p', {50, 50}, false}, {'r', {500, 500}}},
         {"button.down", "button.up"}},
    };
    // The cases share one fixture, so each has to end with a release and a frame; a pointer left
    // down would carry over into the next case.
    for (const auto& c : cases) {
        g_calls.clear();
        for (const Step& s : c.steps) {
            if (s.action == 'p') PointerEvents::Press(s.at);
            if (s.action == 'm') PointerEvents::Move(s.at);
            if (s.action == 'r') PointerEvents::Release(s.at);
            if (s.frame) Frame();
        }
        EXPECT_EQ(g_calls, c.want) << c.name;
    }
}

TEST_F(PointerEventsTest, TouchesFollowThePrimaryAndACancelDoesNotClick) {
    // Finger 3 is down first and owns the gesture. Finger 4 lands on the button, yet no button
    // event is expected, neither while finger 3 drags nor after it is gone.
    Input::TouchDown(3, {500, 500});
    Frame();
    Input::TouchDown(4, {50, 50});  // a second finger: not the gesture
    Input::TouchMove(3, {520, 500});
    Frame();
    // A cancel still closes the drag with up and end, so a handler is not left in the middle of
    // one.
    Input::TouchCancel(3);
    Frame();
    // Lifted before the next part, so that finger 6 comes down with no other touch present and
    // becomes the primary.
    Input::TouchUp(4, {50, 50});
    Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"surface.down", "surface.begin", "surface.drag20",
                                                 "surface.up", "surface.end"}));
    g_calls.clear();
    Input::TouchDown(6, {500, 500});  // a flick: down, move and up between two frames
    Input::TouchMove(6, {540, 500});
    Input::TouchUp(6, {540, 500});
    Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"surface.down", "surface.begin", "surface.drag40",
                                                 "surface.up", "surface.end"}));
    g_calls.clear();
    Input::TouchDown(5, {60, 60});
    Frame();
    // Down and up over the same button would be a click if the finger were lifted; after a cancel
    // only the up is delivered.
    Input::TouchCancel(5);
    Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"button.down", "button.up"}));
}

TEST_F(PointerEventsTest, ThresholdAndDirectDelivery) {
    // The move of 2 stays below the threshold of 5, so no drag begins and the release counts as a
    // click.
    PointerEvents::SetDragThreshold(5);
    PointerEvents::Press({500, 500});
    PointerEvents::Move({502, 500});
    PointerEvents::Release({502, 500});
    Frame();  // all three in one frame, in order
    EXPECT_EQ(g_calls, (std::vector<std::string>{"surface.down", "surface.up", "surface.click"}));
    // Back to the value the gesture cases rely on, where even a move of no distance begins a drag.
    PointerEvents::SetDragThreshold(0);
    g_calls.clear();
    PointerEventData e;
    // Calls the handler directly, with no raycast and no frame, and returns the object that took
    // the click.
    EXPECT_EQ(PointerEvents::ExecuteClick(square.object, e), square.object);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"button.click"}));
    // Gives every object under the point, front to back: the button, then the surface behind it.
    const auto under = PointerEvents::RaycastAll({50, 50});
    ASSERT_EQ(under.size(), 2u);
    EXPECT_EQ(under[0]->name(), "button");
    EXPECT_EQ(under[1]->name(), "surface");
}

TEST_F(PointerEventsTest, AnElementMadeLastFrameHasStartedWhenATapReachesIt) {
    SceneObject* made = nullptr;
    SceneObject::Create("opener")->AddComponent<Opener>()->made = &made;
    // The opener makes the panel during this frame's Update.
    Frame();
    ASSERT_NE(made, nullptr);
    // Puts the new panel where the button was, so the square's raycast now reports it for the tap.
    square.object = made;
    PointerEvents::Press({50, 50});
    PointerEvents::Release({50, 50});
    // The panel's Start and the tap fall in the same frame; "heard" shows that Start runs before
    // the click is delivered.
    Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"heard"}));
}

}  // namespace
