/*
 * Turns the pointer, touches and keys into selections, orders and camera movement. In a dialogue
 * moment Update reads the space key alone; otherwise Gameplay follows a left press through three
 * flags: LMBClickedDown (pressed, not yet moved), boxSelectionInitiated (became a box) and
 * m_leftCancelled (its release is to be ignored). The steps run in the order press, drag, cancel,
 * release, scroll, so a press and release within one frame still make a whole gesture. LeftRelease
 * and RightRelease use the GameManager unchecked, because Update has already returned if there is
 * none.
 */
#include "game/fight/InputManager.h"

#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "game/fight/CameraManager.h"
#include "game/fight/GameManager.h"
#include "game/fight/UIManager.h"
#include "game/fight/Unit.h"

namespace game {

using engine::Input;
using engine::Vec2;
using engine::Vec3;

void InputManager::Awake() {
    // A camera set in data is kept; the search is the fallback.
    if (!mainCamera) mainCamera = engine::SceneManager::FindObjectOfType<engine::Camera>();
}

void InputManager::Update() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (gm->gameMode == GameManager::GameMode::DialogueMoment) {
        if (Input::GetKeyDown(engine::KeyCode::Space)) gm->ResumeTimeline();
        return;
    }
    Gameplay();
}

void InputManager::Gameplay() {
    currentMousePos = Input::mousePosition();
    // A pointer at exactly (0, 0) with no button down is taken as not having moved yet. That
    // corner is far outside the dead zone, so counting it would scroll the camera from the first
    // frame.
    if (currentMousePos.x != 0 || currentMousePos.y != 0 || Input::GetMouseButton(0) ||
        Input::GetMouseButton(1))
        m_mouseSeen = true;
    const float now = static_cast<float>(engine::Time::unscaledTime());
    bool secondFingerTap = false;
    Vec2 secondFingerAt;
    for (int i = 0; i < Input::pointerCount(); ++i) {
        const engine::Pointer& p = Input::GetPointerAt(i);
        if (p.id < 0) continue;
        m_touchSeen = true;
        const bool ended = p.phase == engine::PointerPhase::Ended;
        // A tap must end less than 20 from where it went down, so a sliding second finger gives no
        // order. If two taps end in the same frame, the later one in the list is used.
        if (!p.primary && ended && Vec2::Distance(p.position, p.pressPosition) < 20) {
            secondFingerTap = true;
            secondFingerAt = p.position;
        }
    }

    if (Input::GetMouseButtonDown(0)) {
        LMBDownMousePos = currentMousePos;
        // A press and a move that a window delivers between two frames: the box starts where
        // the button went down, not where the pointer is by the time the frame reads it.
        if (const engine::Pointer* p = Input::FindPointer(Input::kMousePointerId))
            LMBDownMousePos = p->pressPosition;
        timeOfClick = now;
        LMBClickedDown = true;
        m_leftCancelled = false;
    }
    // Clearing LMBClickedDown makes this run once per press. From here on the gesture stays a box,
    // even if the pointer returns to where it started.
    if (LMBClickedDown && Vec2::Distance(currentMousePos, LMBDownMousePos) > 0.1f) {
        if (UIManager* ui = UIManager::Instance()) ui->ToggleSelectionRectangle(true);
        LMBClickedDown = false;
        boxSelectionInitiated = true;
    }
    if (boxSelectionInitiated) {
        // The smaller corner and absolute sizes work for a drag in any direction: from (300, 200)
        // to (100, 250) gives x 100, y 200, width 200, height 50.
        const float x0 = std::min(LMBDownMousePos.x, currentMousePos.x);
        const float y0 = std::min(LMBDownMousePos.y, currentMousePos.y);
        selectionRect = {x0, y0, std::fabs(currentMousePos.x - LMBDownMousePos.x),
                         std::fabs(currentMousePos.y - LMBDownMousePos.y)};
        if (UIManager* ui = UIManager::Instance()) ui->SetSelectionRectangle(selectionRect);
    }
    if (secondFingerTap) {
        // The first finger's press or box gives way to the order.
        if (boxSelectionInitiated)
            if (UIManager* ui = UIManager::Instance()) ui->ToggleSelectionRectangle(false);
        LMBClickedDown = false;
        boxSelectionInitiated = false;
        // If the first finger is still down, its release is yet to come and must not reach
        // LeftRelease, which would clear the selection that was just given an order.
        m_leftCancelled = Input::GetMouseButton(0);
    }
    if (Input::GetMouseButtonUp(0)) {
        if (m_leftCancelled)
            m_leftCancelled = false;
        else
            LeftRelease();
    }
    if (Input::GetMouseButtonUp(1)) RightRelease(currentMousePos);
    if (secondFingerTap) RightRelease(secondFingerAt);

    // The box is in screen points, so a camera moving under it would change which units it covers.
    if (!boxSelectionInitiated) {
        const Vec2 amount = ScrollAmount();
        if (amount.x != 0 || amount.y != 0) {
            if (CameraManager* cm = CameraManager::Instance()) {
                // While framing is on, ScrollAmount ignores the mouse, so only the camera axes can
                // get here and end it.
                cm->SetPlatoonFramingMode(false);
                cm->MoveGameplayCamera(amount * 0.5f);
            }
        }
    }
    if (Input::GetKeyDown(engine::KeyCode::G))
        if (CameraManager* cm = CameraManager::Instance()) cm->TogglePlatoonFramingMode();
}

void InputManager::LeftRelease() {
    GameManager* gm = GameManager::Instance();
    // Cleared whatever follows, so a click on bare ground or a press held too long deselects.
    gm->ClearSelection();
    if (boxSelectionInitiated) {
        const engine::Camera* cam = mainCamera.Get();
        for (Unit* u : gm->GetAllSelectableUnits()) {
            if (!cam) break;
            // A unit is picked by the screen point of its position, not by its whole outline.
            const Vec3 s = cam->WorldToScreenPoint(u->sceneObject().position());
            // Passing true here would let each unit push out the one before it.
            if (selectionRect.Contains({s.x, s.y})) gm->AddToSelection(u, false);
        }
        if (UIManager* ui = UIManager::Instance()) ui->ToggleSelectionRectangle(false);
    } else if (static_cast<float>(engine::Time::unscaledTime()) - timeOfClick < CLICK_TOLERANCE) {
        // RightRelease finds enemies with the same layer mask, so the tag is what keeps them out
        // of the selection.
        if (engine::SceneObject* hit = UnitUnder(currentMousePos); hit && hit->tag == "Locals")
            if (auto* u = hit->GetComponent<Unit>()) gm->AddToSelection(u, true);
    }
    LMBClickedDown = false;
    boxSelectionInitiated = false;
}

void InputManager::RightRelease(Vec2 at) {
    GameManager* gm = GameManager::Instance();
    if (gm->GetSelectionLength() == 0) return;
    const engine::Camera* cam = mainCamera.Get();
    if (!cam) return;
    engine::RaycastHit hit;
    const engine::Ray ray = cam->ScreenPointToRay(at);
    // Only a miss leads to a move order. A hit on anything but a Foreigners unit gives no order at
    // all.
    if (!engine::Physics::Raycast(ray, hit, std::numeric_limits<float>::infinity(),
                                  unitsLayerMask)) {
        // Where the ray meets the ground plane.
        const float along = Vec3::Dot(ray.direction, groundPlane.normal);
        // A ray almost parallel to the plane has no usable meeting point, and the division below
        // would give a huge or infinite value.
        if (std::fabs(along) < 1e-6f) return;
        // Solves dot(normal, origin + direction * t) = distance for t. With the default plane, an
        // origin at height 10 and a direction whose y is -0.5, t is (0 - 10) / -0.5 = 20.
        const float t = (groundPlane.distance - Vec3::Dot(ray.origin, groundPlane.normal)) / along;
        // The plane lies behind the ray's start, as when the camera looks up at the sky.
        if (t < 0) return;
        gm->SentSelectedUnitsTo(ray.origin + ray.direction * t);
        return;
    }
    engine::SceneObject* o = hit.object();
    if (o && o->tag == "Foreigners")
        if (auto* u = o->GetComponent<Unit>()) gm->AttackTarget(u);
}

engine::SceneObject* InputManager::UnitUnder(Vec2 at) const {
    const engine::Camera* cam = mainCamera.Get();
    if (!cam) return nullptr;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(cam->ScreenPointToRay(at), hit,
                                  std::numeric_limits<float>::infinity(), unitsLayerMask))
        return nullptr;
    return hit.object();
}

Vec2 InputManager::ScrollAmount() const {
    Vec2 amount;
    const CameraManager* cm = CameraManager::Instance();
    const bool framing = cm && cm->IsFramingPlatoon();
    // On a touch screen the pointer only says where a finger is while one is down.
    const bool pointerLive = m_mouseSeen && (!m_touchSeen || Input::GetMouseButton(0));
    bool mouseScrolled = false;
    if (mouseMovesCamera && !framing && pointerLive) {
        const engine::Int2 screen = Input::screenSize();
        // The dead zone is a share of half the screen, measured from the centre.
        const float halfW = static_cast<float>(screen.x) / 2;
        const float halfH = static_cast<float>(screen.y) / 2;
        const float dx = currentMousePos.x - halfW;
        const float dy = currentMousePos.y - halfH;
        if (std::fabs(dx) > mouseDeadZone.x * halfW) {
            // Speed grows with the distance past the dead zone. With the defaults and a screen
            // 1000 wide, the zone ends 400 from the centre; at x = 950 that is 50 past it, so
            // amount.x is 2 * 50 * 0.01 = 1.
            amount.x = mouseSpeed * (std::fabs(dx) - mouseDeadZone.x * halfW) *
                       (dx > 0 ? 1.0f : -1.0f) * 0.01f;
            mouseScrolled = true;
        }
        if (std::fabs(dy) > mouseDeadZone.y * halfH) {
            amount.y = mouseSpeed * (std::fabs(dy) - mouseDeadZone.y * halfH) *
                       (dy > 0 ? 1.0f : -1.0f) * 0.01f;
            mouseScrolled = true;
        }
    }
    // The axes count only when the mouse scrolls in neither direction, so the two never add up.
    if (!mouseScrolled) {
        const float h = Input::GetAxis("CameraHorizontal");
        const float v = Input::GetAxis("CameraVertical");
        if (h != 0 || v != 0) amount = Vec2{h, v} * keyboardSpeed;
    }
    return amount;
}

}  // namespace game
