/*
 * Feeds touches and mouse events to the input system and checks what a frame then reports. Events
 * go in between frames, BeginFrame makes them visible, and the checks run inside Frame before
 * EndFrame. Input is used through static functions, so held fingers and buttons carry over from
 * one Frame call to the next, and each step of a test builds on the steps before it.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

namespace {

using engine::Input;
using engine::PointerPhase;
using engine::Vec2;

// One frame as the loop runs it: what was fed before is seen between Begin and End.
template <class See>
void Frame(See&& see) {
    Input::BeginFrame();
    see();
    Input::EndFrame();
}

// An id that is not there reads as Canceled, so expecting another phase also shows that the
// pointer exists.
PointerPhase PhaseOf(int id) {
    const engine::Pointer* p = Input::FindPointer(id);
    return p ? p->phase : PointerPhase::Canceled;
}

TEST(InputPointers, TouchesGoThroughTheirPhasesFrameByFrame) {
    Input::TouchDown(3, {10, 20});
    Frame([] {
        // A failed ASSERT leaves only this lambda; the frame still ends and the test goes on.
        ASSERT_EQ(Input::pointerCount(), 1);
        EXPECT_EQ(PhaseOf(3), PointerPhase::Began);
        EXPECT_TRUE(Input::GetPointerDown(3));
        EXPECT_TRUE(Input::GetPointerHeld(3));
    });
    // With nothing fed in between, the press is reported for one frame only and the finger then
    // rests.
    Frame([] {
        EXPECT_EQ(PhaseOf(3), PointerPhase::Stationary);
        EXPECT_FALSE(Input::GetPointerDown(3));
    });
    // Both moves fall into one frame and are merged: the delta runs from (10, 20) to (16, 17),
    // which is (6, -3), and not just the last step of (1, -1).
    Input::TouchMove(3, {15, 18});
    Input::TouchMove(3, {16, 17});
    Frame([] {
        EXPECT_EQ(PhaseOf(3), PointerPhase::Moved);
        EXPECT_EQ(Input::FindPointer(3)->delta, (Vec2{6, -3}));  // since the last frame
        EXPECT_EQ(Input::FindPointer(3)->pressPosition, (Vec2{10, 20}));
    });
    // The lift brings its own position. The pointer stays readable for one frame as Ended and is
    // gone in the next.
    Input::TouchUp(3, {17, 17});
    Frame([] {
        EXPECT_EQ(PhaseOf(3), PointerPhase::Ended);
        EXPECT_TRUE(Input::GetPointerUp(3));
        EXPECT_FALSE(Input::GetPointerHeld(3));
        EXPECT_EQ(Input::FindPointer(3)->position, (Vec2{17, 17}));
    });
    Frame([] { EXPECT_EQ(Input::pointerCount(), 0); });

    // A tap within one frame is still seen going down and up.
    Input::TouchDown(4, {1, 1});
    Input::TouchUp(4, {1, 1});
    Frame([] { EXPECT_TRUE(Input::GetPointerDown(4) && Input::GetPointerUp(4)); });
}

TEST(InputPointers, TheFirstTouchIsPrimaryAndDrivesTheMouse) {
    // The order of these two calls decides both the index and which finger is primary.
    Input::TouchDown(7, {100, 50});
    Input::TouchDown(8, {300, 60});
    Frame([] {
        EXPECT_EQ(Input::primaryPointerId(), 7);
        EXPECT_TRUE(Input::GetPointerAt(0).primary);
        EXPECT_FALSE(Input::GetPointerAt(1).primary);
        EXPECT_TRUE(Input::GetMouseButtonDown(0));
        EXPECT_EQ(Input::mousePosition(), (Vec2{100, 50}));
    });
    Input::TouchMove(8, {310, 60});  // the second finger does not move the mouse
    Input::TouchMove(7, {120, 50});
    Frame([] { EXPECT_EQ(Input::mousePosition(), (Vec2{120, 50})); });

    // The primary lifts while the other is held: no primary until every finger is up.
    Input::TouchUp(7, {125, 50});
    // Finger 9 lands while 8 is still down, so it does not take over as primary, and the mouse
    // stays where 7 lifted.
    Input::TouchDown(9, {5, 5});
    Frame([] {
        EXPECT_TRUE(Input::GetMouseButtonUp(0));
        EXPECT_EQ(Input::primaryPointerId(), Input::kNoPointer);
        EXPECT_FALSE(Input::FindPointer(9)->primary);
        EXPECT_EQ(Input::mousePosition(), (Vec2{125, 50}));
    });
    // With 8 and 9 both gone, the next finger down can be primary again.
    Input::TouchCancel(8);
    Input::TouchUp(9, {5, 5});
    Frame([] { EXPECT_EQ(PhaseOf(8), PointerPhase::Canceled); });
    Input::TouchDown(2, {1, 2});
    Frame([] { EXPECT_EQ(Input::primaryPointerId(), 2); });
    Input::TouchCancel(2);  // a cancelled primary releases the mouse too
    Frame([] { EXPECT_TRUE(Input::GetMouseButtonUp(0)); });
}

TEST(InputPointers, TheMouseIsAPointerWhileItsLeftButtonIsHeld) {
    Input::MouseMove({40, 40});
    Frame([] { EXPECT_EQ(Input::pointerCount(), 0); });  // hovering is no pointer
    Input::MouseButtonEvent(0, true);
    // A second mouse button adds no pointer: the count below stays 1.
    Input::MouseButtonEvent(1, true);
    Frame([] {
        ASSERT_EQ(Input::pointerCount(), 1);
        EXPECT_EQ(Input::GetPointerAt(0).id, Input::kMousePointerId);
        // The mouse pointer is not primary even when it is the only one.
        EXPECT_FALSE(Input::GetPointerAt(0).primary);
        EXPECT_TRUE(Input::GetMouseButtonDown(0) && Input::GetMouseButtonDown(1));
    });
    Input::MouseMove({45, 42});
    Frame([] {
        EXPECT_EQ(PhaseOf(Input::kMousePointerId), PointerPhase::Moved);
        EXPECT_TRUE(Input::GetMouseButton(0));
        EXPECT_EQ(Input::mousePosition(), (Vec2{45, 42}));
    });
    Input::MouseButtonEvent(0, false);
    Frame([] {
        EXPECT_TRUE(Input::GetPointerUp(Input::kMousePointerId));
        EXPECT_TRUE(Input::GetMouseButtonUp(0));
    });
}

TEST(InputPointers, FeedingThatMakesNoSenseIsIgnored) {
    Input::TouchDown(-1, {1, 1});  // the mouse's id is not a touch
    Input::TouchMove(5, {1, 1});   // never went down
    Input::TouchUp(5, {1, 1});
    Input::TouchCancel(5);
    // Of all the feeding here, only this call leaves a pointer behind.
    Input::TouchDown(6, {1, 1});
    Input::TouchDown(6, {9, 9});  // already down
    Frame([] {
        ASSERT_EQ(Input::pointerCount(), 1);
        EXPECT_EQ(Input::FindPointer(6)->position, (Vec2{1, 1}));
        // GetPointerAt takes an index and answers one out of range with a pointer whose id is
        // kNoPointer, while FindPointer takes an id and returns null.
        EXPECT_EQ(Input::GetPointerAt(5).id, Input::kNoPointer);
        EXPECT_EQ(Input::FindPointer(5), nullptr);
    });
}

}  // namespace
