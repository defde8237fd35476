/*
 * Checks canvas scaling, element rectangles, hit testing, buttons, sliders and draw order, plus
 * small helpers for text tags, event lists and viewport positions. The fixture gives the screen
 * and the canvas the same 1000 x 500 size, so one canvas unit is one pixel until a test changes
 * the screen. Pointer presses, moves and releases take effect when a frame runs, so the button and
 * slider tests run a frame before they look at the result. Each fixture test ends by resetting the
 * frame loop.
 */
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace {

using namespace engine;

class CanvasTest : public testing::Test {
protected:
    void SetUp() override {
        SceneManager::NewScene("Untitled");
        Input::SetScreenSize({1000, 500});
        root = SceneObject::Create("UIRoot");
        canvas = root->AddComponent<Canvas>();
        canvas->referenceResolution = {1000, 500};
    }
    void TearDown() override { FrameLoop::Reset(); }

    // An element with an image under `parent`.
    SceneObject* Element(const std::string& name, SceneObject* parent, Vec2 size, Vec2 pos = {}) {
        auto* o = SceneObject::Create(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(pos);
        // Hits and draw items both come from graphics, so the image is what lets the tests find
        // the element.
        o->AddComponent<Image>();
        return o;
    }
    // Lists the objects under a screen point from front to back, in the order RaycastAll gives.
    static std::vector<std::string> Names(Vec2 screen) {
        std::vector<std::string> out;
        for (SceneObject* o : PointerEvents::RaycastAll(screen))
            out.push_back(o->name());
        return out;
    }

    SceneObject* root = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(CanvasTest, ScaleFollowsTheScreen) {
    struct Case {
        Int2 screen;
        float match;
        float want;
    };
    // On a 2000 x 500 screen the width ratio is 2 and the height ratio 1. Match 0 takes the width,
    // 1 the height, and values between blend the ratios by powers: 0.5 gives sqrt(2 * 1) = 1.414,
    // not the average of 1.5.
    const Case cases[] = {{{1000, 500}, 0.5f, 1},      {{2000, 1000}, 0.3f, 2},
                          {{2000, 500}, 0, 2},         {{2000, 500}, 1, 1},
                          {{2000, 500}, 0.5f, 1.414f}, {{500, 250}, 0.5f, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen << " match " << c.match);
        Input::SetScreenSize(c.screen);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.want, 1e-3);
        // The canvas grows in units as the scale shrinks, so that both multiply back to the
        // screen's width.
        EXPECT_NEAR(canvas->size().x * canvas->scaleFactor(), float(c.screen.x), 0.01);
    }
}

TEST_F(CanvasTest, RectsFromAnchorsPivotSizeOffsetAndScale) {
    struct Case {
        Vec2 anchorMin, anchorMax, pivot, size, pos;
        float scale;
        Rect want;  // screen pixels; the canvas is 1000 x 500 at scale 1
    };
    // The size adds to the span between the anchors, and the pivot is the point of the element
    // that pos places. In the fourth case the anchors span the whole canvas, so a size of (-20,
    // -10) leaves 980 x 490 with margins of 10 and 5. In the last case scale 2 grows away from the
    // pivot in the lower left corner, which stays at (500, 250).
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, 1, {450, 225, 100, 50}},
        {{0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, 1, {10, 20, 100, 50}},
        {{1, 1}, {1, 1}, {1, 1}, {100, 50}, {0, 0}, 1, {900, 450, 100, 50}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {0, 0}, 1, {10, 5, 980, 490}},
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {0, 5}, 1, {0, 5, 1000, 40}},
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {0, 0}, 2, {500, 250, 200, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.want.x << "," << c.want.y);
        auto* o = Element("e", root, c.size, c.pos);
        auto* rt = o->GetComponent<RectTransform>();
        // Anchors and pivot change after Element has set the position, so the position has to
        // count as an offset from whatever the anchors are now.
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        o->SetLocalScale({c.scale, c.scale, 1});
        EXPECT_EQ(rt->ScreenRect(), c.want);
        DestroyImmediate(o);
    }
}

TEST_F(CanvasTest, NestedRectsAndCanvasScale) {
    Input::SetScreenSize({2000, 1000});  // scale 2
    auto* panel = Element("panel", root, {200, 100}, {100, 0});
    panel->SetLocalScale({0.5f, 0.5f, 1});
    auto* child = Element("child", panel, {40, 20});
    // Anchors and pivot at zero pin the child's lower left corner to the panel's.
    child->GetComponent<RectTransform>()->anchorMin = {0, 0};
    child->GetComponent<RectTransform>()->anchorMax = {0, 0};
    child->GetComponent<RectTransform>()->pivot = {0, 0};
    // panel: centre (600, 250) in canvas units, half size -> (550, 225, 100, 50)
    EXPECT_EQ(panel->GetComponent<RectTransform>()->CanvasRect(), (Rect{550, 225, 100, 50}));
    // The child inherits the panel's half scale, so 40 x 20 becomes 20 x 10; the canvas scale of 2
    // then applies to the screen rectangle alone.
    EXPECT_EQ(child->GetComponent<RectTransform>()->CanvasRect(), (Rect{550, 225, 20, 10}));
    EXPECT_EQ(child->GetComponent<RectTransform>()->ScreenRect(), (Rect{1100, 450, 40, 20}));
}

TEST_F(CanvasTest, HitsFrontToBackFollowSiblingOrder) {
    auto* back = Element("back", root, {400, 400});
    auto* front = Element("front", root, {100, 100});
    auto* label = Element("label", front, {50, 50});
    auto* hidden = Element("hidden", root, {400, 400});
    // The hidden and ghost elements come last among the siblings and would lie in front, so their
    // absence from the hits shows that inactive objects and graphics with raycastTarget off are
    // passed over.
    hidden->SetActive(false);
    auto* ghost = Element("ghost", root, {400, 400});
    ghost->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(Names({500, 250}), (std::vector<std::string>{"label", "front", "back"}));
    // The front element spans x 450 to 550, so 560 misses it and its label but still falls on the
    // back one.
    EXPECT_EQ(Names({560, 250}), (std::vector<std::string>{"back"}));
    EXPECT_EQ(Names({10, 10}), std::vector<std::string>{});
    // Moving an element among its siblings takes its children along: the label goes behind the
    // back element too.
    front->SetAsFirstSibling();
    EXPECT_EQ(Names({500, 250}), (std::vector<std::string>{"back", "label", "front"}));
    (void)back;
    (void)label;

    // A canvas with a higher sorting order lies in front of the first one.
    auto* top = SceneObject::Create("TopRoot");
    top->AddComponent<Canvas>()->sortingOrder = 5;
    Element("over", top, {10, 10});
    EXPECT_EQ(Names({500, 250}).front(), "over");
}

TEST_F(CanvasTest, ButtonClicksThroughItsLabelWhileInteractable) {
    auto* buttonObject = Element("button", root, {200, 100});
    auto* button = buttonObject->AddComponent<Button>();
    auto* label = SceneObject::Create("label", buttonObject);
    label->AddComponent<Text>()->text = "OK";
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    auto tap = [] {
        PointerEvents::Press({500, 250});
        PointerEvents::Release({500, 250});
        // Delivers the press and the release together; the click is counted here, not in the calls
        // above.
        FrameLoop::RunFrame(1.0f / 60);
    };
    tap();
    EXPECT_EQ(clicks, 1);
    button->interactable = false;
    tap();
    EXPECT_EQ(clicks, 1);
    button->interactable = true;
    PointerEvents::Press({500, 250});
    FrameLoop::RunFrame(1.0f / 60);
    PointerEvents::Release({900, 450});  // released elsewhere: no click
    FrameLoop::RunFrame(1.0f / 60);
    EXPECT_EQ(clicks, 1);
}

TEST_F(CanvasTest, SliderValueFromPointerAndCallbacks) {
    auto* o = Element("slider", root, {200, 20});  // x 400..600
    auto* slider = o->AddComponent<Slider>();
    // The minimum stays at its default of 0, so the slider's 200 pixels cover values 0 to 10.
    slider->maxValue = 10;
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    slider->SetValue(4);
    slider->SetValue(4);  // no change, no call
    // Clamped to the maximum, so listeners hear 10.
    slider->SetValue(20);
    slider->SetValueWithoutNotify(1);
    // A press sets the value at once: (450 - 400) / 200 * 10 = 2.5. Moving on to 550 with the
    // pointer still down gives 7.5.
    PointerEvents::Press({450, 250});
    FrameLoop::RunFrame(1.0f / 60);
    PointerEvents::Move({550, 250});
    FrameLoop::RunFrame(1.0f / 60);
    // Turning this on makes no call by itself; the next value is rounded, so 3.4 is heard as 3.
    slider->wholeNumbers = true;
    slider->SetValue(3.4f);
    EXPECT_EQ(seen, (std::vector<float>{4, 10, 2.5f, 7.5f, 3}));
}

TEST_F(CanvasTest, DrawItemsInTreeOrder) {
    Element("a", root, {10, 10});
    auto* b = Element("b", root, {10, 10});
    Element("c", b, {10, 10});
    std::vector<Canvas::DrawItem> items;
    // Parents come before their children and siblings keep their order, so later items are painted
    // over earlier ones.
    Canvas::CollectDrawItems(items);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].graphic->sceneObject().name(), "a");
    EXPECT_EQ(items[2].graphic->sceneObject().name(), "c");
    EXPECT_EQ(items[2].screen, (Rect{495, 245, 10, 10}));
}

TEST(UIText, RichTagsStripped) {
    EXPECT_EQ(Text::StripTags("<color=#ff8800>warm</color> and <size=40>large</size>"),
              "warm and large");
    // Text without a complete color or size tag comes back as it is, including a lone less-than
    // sign.
    EXPECT_EQ(Text::StripTags("a < b <b>"), "a < b <b>");
    EXPECT_EQ(Text::StripTags("<color=unclosed"), "<color=unclosed");
}

TEST(UIEventList, ListenersRemovedWhileRunningAreSkipped) {
    UIEvent<> e;
    std::vector<int> calls;
    // Captured by reference, since the id is known only after the first listener has been written.
    int second = 0;
    e.AddListener([&] {
        calls.push_back(1);
        e.RemoveListener(second);
        e.AddListener([&] { calls.push_back(3); });
    });
    second = e.AddListener([&] { calls.push_back(2); });
    // The first run calls 1, which removes 2 before its turn and adds a 3 that waits for the next
    // run. The second run calls 1 again, then that 3; the 3 added during it is not called.
    e.Invoke();
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 1, 3}));
}

TEST(UIAnchoring, ViewportToCanvasLocal) {
    // The viewport's centre maps to the local origin and the depth of 3 is dropped. Below, (1, 0)
    // gives (1 - 0.5) * 800 = 400 and (0 - 0.5) * 600 = -300.
    EXPECT_EQ(Canvas::ViewportToCanvasLocal({0.5f, 0.5f, 3}, {800, 600}), (Vec3{0, 0, 0}));
    EXPECT_EQ(Canvas::ViewportToCanvasLocal({1, 0, 0}, {800, 600}), (Vec3{400, -300, 0}));
}

}  // namespace
