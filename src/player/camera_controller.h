#pragma once
// Keeps the main camera at a fixed offset from a followed object (normally the character) and,
// optionally, turned with it. It snaps to the target when it first becomes active and then, in
// GAME (or always, when testing), follows each frame: placed exactly, or gliding there on
// physics-step moves that are started afresh every frame. The character's movement is measured
// against this camera's yaw.

#include "platform/core/component.h"
#include "platform/core/engine_scoped.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/level/kinds_fwd.h"

namespace Players {

class CameraController : public engine::Component {
public:
    // Its kind and editor fields for level files.
    static void RegisterKind(engine::level::Kinds& kinds);

    // The camera controller created last; empty when there is none.
    static inline engine::EngineScoped<engine::Handle<CameraController>> Instance;

    float LerpValue = 0.05f;  // seconds of a glide's move; also the glide's turn factor
    bool Lerp = false;        // glide (true) or snap (false) each frame
    bool FollowRotation = false;
    bool IsTesting = false;  // follow in every game state
    // The offset is along the camera's own right, up and forward axes (true) or the world's.
    bool Relative = false;
    float PosX = 0, PosY = 10, PosZ = -8;  // offset from the followed object, world units
    float RotX = 0, RotY = 0, RotZ = 0;    // degrees on top of the followed object's rotation
    // The preview tool: a cube placed and turned by these, which the camera then frames.
    bool TestCam = false;
    float TestPosX = 0, TestPosY = 0, TestPosZ = 0;
    float TestRotX = 0, TestRotY = 0, TestRotZ = 0;
    float TestSclX = 1, TestSclY = 1, TestSclZ = 1;
    bool IsFocused = true;                     // following is on
    engine::Handle<engine::Transform> Player;  // the followed object

    // Placed at once.
    void FocusPlayer(engine::Transform* target);
    // A glide of LerpValue seconds toward the place, replacing the one under way.
    void LerpFocusPlayer(engine::Transform* target);
    // The offsets and rotations run back to their values at creation over `delay` seconds.
    void SetPosToDefault(float delay);
    // Switches the meaning of the offset (world or camera axes, as Relative now says) without
    // moving the camera; each value rounded to thousandths.
    void UpdateOffsetsRelatively();
    void TestCamera();

    engine::GameObject* testObject() const { return _testObj.get(); }

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    // The followed object's rotation turned by (RotX, RotY, RotZ) in its own frame.
    engine::Quaternion GoalRotation(const engine::Transform& target) const;
    engine::Vector3 Offset() const;

    engine::Handle<engine::GameObject> _testObj;
    float _defaultPosX = 0, _defaultPosY = 0, _defaultPosZ = 0;
    float _defaultRotX = 0, _defaultRotY = 0, _defaultRotZ = 0;
};

}  // namespace Players
