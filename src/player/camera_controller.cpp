/*
 * Keeps a camera placed around a followed transform, either by snapping it or by tweening it
 * there. Start snaps once, then LateUpdate picks FocusPlayer or LerpFocusPlayer for each frame in
 * which following is on. Both measure the place with Offset, which TestCamera also uses around a
 * preview cube. The rotation has to be written before Offset is read, because a relative offset is
 * taken along the camera's current axes.
 */
#include "player/camera_controller.h"

#include <memory>

#include "foundation/helpers/helper_functions.h"
#include "managers/game/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/level/kinds.h"
#include "platform/rendering/renderer.h"
#include "platform/tween/shortcuts.h"
#include "platform/tween/tweens.h"

using engine::Quaternion;
using engine::Vector3;
using Utility::HelperFunctions;

namespace Players {

// The offsets and angles held at this point become the ones SetPosToDefault returns to; later
// edits do not change them.
void CameraController::Awake() {
    Instance = this;
    TestCam = false;
    if (_testObj) engine().Destroy(*_testObj);
    _testObj = nullptr;
    _defaultPosX = PosX;
    _defaultPosY = PosY;
    _defaultPosZ = PosZ;
    _defaultRotX = RotX;
    _defaultRotY = RotY;
    _defaultRotZ = RotZ;
}

void CameraController::Start() {
    IsFocused = true;
    FocusPlayer(Player.get());
}

// With no game manager the state counts as playing, so a level without one still gets a following
// camera. IsTesting lifts the state check, but not IsFocused.
void CameraController::LateUpdate() {
    const auto& game = Managers::GameManager::Instance;
    const bool playing = !game || game->GameState() == Managers::GameStates::GAME;
    if (!(playing || IsTesting) || !IsFocused) return;
    if (Lerp)
        LerpFocusPlayer(Player.get());
    else
        FocusPlayer(Player.get());
}

// The Euler turn is the right-hand factor, so it acts in the target's axes: a target at yaw 90
// with RotX 45 gives a view along the target's heading, pitched 45 degrees down. In the other
// order the pitch would be about the world's X axis.
Quaternion CameraController::GoalRotation(const engine::Transform& target) const {
    return Quaternion::LookRotation(target.forward(), target.up()) * Quaternion::Euler(RotX, RotY, RotZ);
}

// With (0, 10, -8) and a camera pitched 45 degrees down, the world form returns that vector as it
// is; the relative form gives 10 * up - 8 * forward, about (0, 12.73, 1.41).
Vector3 CameraController::Offset() const {
    if (!Relative) return {PosX, PosY, PosZ};
    const engine::Transform& t = transform();
    return t.right() * PosX + t.up() * PosY + t.forward() * PosZ;
}

void CameraController::FocusPlayer(engine::Transform* target) {
    if (!target) return;
    if (FollowRotation) transform().SetRotation(GoalRotation(*target));
    transform().SetPosition(target->position() + Offset());
}

void CameraController::LerpFocusPlayer(engine::Transform* target) {
    if (!target) return;
    engine::Transform& t = transform();
    if (FollowRotation) {
        // A larger LerpValue turns faster but moves slower, being a factor here and a duration
        // below. A 0.02 s frame at 0.05 gives 0.0005 of the remaining turn.
        const float factor = engine::Mathf::Clamp01(engine().time().deltaTime * LerpValue * 0.5f);
        t.SetRotation(Quaternion::Slerp(t.rotation(), GoalRotation(*target), factor));
    }
    // Without this, every frame would add another move on the same transform, each pulling toward
    // an older goal.
    engine::Tweens::Kill(t);
    engine::DOMove(t, target->position() + Offset(), LerpValue)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(engine::UpdateType::Fixed);
}

void CameraController::SetPosToDefault(float delay) {
    // The tweens write into the live fields, so the camera itself moves only as later follow calls
    // read them.
    for (auto [value, end] :
         {std::pair{&PosX, _defaultPosX}, std::pair{&PosY, _defaultPosY}, std::pair{&PosZ, _defaultPosZ},
          std::pair{&RotX, _defaultRotX}, std::pair{&RotY, _defaultRotY}, std::pair{&RotZ, _defaultRotZ}})
        engine::Tweens::To(*value, end, delay).SetTarget(*this);
}

// Call it once after each flip of Relative, since a second call would convert again. At camera yaw
// 90, world (0, 10, -8) becomes (8, 10, 0) along right, up and forward, and the other branch turns
// that back.
void CameraController::UpdateOffsetsRelatively() {
    const engine::Transform& t = transform();
    const Vector3 right = t.right(), up = t.up(), forward = t.forward();
    Vector3 result;
    if (Relative) {
        // The stored offset is still in world axes: solve a*right + b*up + c*forward = offset.
        result = HelperFunctions::Solve3x3Equation({right.x, up.x, forward.x, -PosX}, {right.y, up.y, forward.y, -PosY},
                                                   {right.z, up.z, forward.z, -PosZ});
    } else {
        result = right * PosX + up * PosY + forward * PosZ;
    }
    // Written only now, because each result depends on all three old values.
    PosX = HelperFunctions::RoundFloat(result.x, 3);
    PosY = HelperFunctions::RoundFloat(result.y, 3);
    PosZ = HelperFunctions::RoundFloat(result.z, 3);
}

void CameraController::TestCamera() {
    if (!TestCam) {
        if (_testObj) engine().DestroyImmediate(*_testObj);
        _testObj = nullptr;
        return;
    }
    if (!_testObj) {
        engine::GameObject& cube = engine::Rendering::CreatePrimitive(engine::PrimitiveType::Cube);
        cube.transform().SetPosition(Vector3::zero());
        auto material = std::make_shared<engine::Material>();
        material->shader = "Standard";
        material->color = engine::Color(1, 0.62f, 0);
        cube.GetComponent<engine::Renderer>()->SetSharedMaterial(material);
        _testObj = cube;
    }
    engine::Transform& cube = _testObj->transform();
    cube.SetPosition(cube.right() * TestPosX + cube.up() * TestPosY + cube.forward() * TestPosZ);
    cube.SetRotation(Quaternion::Euler(TestRotX, TestRotY, TestRotZ));
    cube.SetLocalScale({TestSclX, TestSclY, TestSclZ});
    // Applied whatever FollowRotation says, and from the cube's forward alone, whereas
    // GoalRotation also passes the target's up.
    transform().SetRotation(Quaternion::LookRotation(cube.forward()) * Quaternion::Euler(RotX, RotY, RotZ));
    transform().SetPosition(cube.position() + Offset());
}

void CameraController::RegisterKind(engine::level::Kinds& kinds) {
    kinds.Register<CameraController>("CameraController")
        .Field("LerpValue", &CameraController::LerpValue)
        .Field("Lerp", &CameraController::Lerp)
        .Field("FollowRotation", &CameraController::FollowRotation)
        .Field("IsTesting", &CameraController::IsTesting)
        .Field("Relative", &CameraController::Relative)
        .Field("PosX", &CameraController::PosX)
        .Field("PosY", &CameraController::PosY)
        .Field("PosZ", &CameraController::PosZ)
        .Field("RotX", &CameraController::RotX)
        .Field("RotY", &CameraController::RotY)
        .Field("RotZ", &CameraController::RotZ)
        .Field("TestCam", &CameraController::TestCam)
        .Field("TestPosX", &CameraController::TestPosX)
        .Field("TestPosY", &CameraController::TestPosY)
        .Field("TestPosZ", &CameraController::TestPosZ)
        .Field("TestRotX", &CameraController::TestRotX)
        .Field("TestRotY", &CameraController::TestRotY)
        .Field("TestRotZ", &CameraController::TestRotZ)
        .Field("TestSclX", &CameraController::TestSclX)
        .Field("TestSclY", &CameraController::TestSclY)
        .Field("TestSclZ", &CameraController::TestSclZ)
        .Field("IsFocused", &CameraController::IsFocused)
        .Field("Player", &CameraController::Player);
}

}  // namespace Players
