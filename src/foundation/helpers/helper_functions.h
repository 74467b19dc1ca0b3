#pragma once
// Small stateless utilities shared by all game code: switching scene objects on and off, driving
// animation parameters, arithmetic on the key-value store, numeric, vector and matrix helpers,
// random picks, list helpers, a few ready-made tweens and a 3x3 linear solver. Main thread only.
//
// "The scene object of t" is t itself for a scene object, the object that carries t for a
// component or a transform, and nothing otherwise (a null pointer included).

#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/tween/tween.h"

namespace Utility {

// The three parts of a placement matrix, as DecomposeMatrix finds them.
struct DecomposedMatrix {
    engine::Vector3 localPosition;
    engine::Quaternion localRotation;
    engine::Vector3 localScale;
};

class HelperFunctions {
public:
    HelperFunctions() = delete;

    static inline const engine::Quaternion IdentityQuaternion = engine::Quaternion::identity();
    static inline const engine::Matrix4x4 IdentityMatrix = engine::Matrix4x4::identity();

    // --- Scene objects and components --------------------------------------------------------
    static engine::GameObject* SceneObject(engine::Object* uo);
    static engine::GameObject* SceneObject(engine::Object& uo) { return SceneObject(&uo); }
    // Only when the object is not active in the hierarchy. An object under an inactive parent gets
    // its own flag switched on but stays invisible.
    static void EnableGO(engine::Object* t);
    static void EnableGO(engine::Object& t) { EnableGO(&t); }
    // Only when the object is active in the hierarchy, so an object that is already off (or under
    // an inactive parent) does not run its disable behaviour again.
    static void DisableGO(engine::Object* t);
    static void DisableGO(engine::Object& t) { DisableGO(&t); }
    // Unconditionally sets the object's own flag.
    static void ToggleGO(engine::Object* t, bool toggle);
    static void ToggleGO(engine::Object& t, bool toggle) { ToggleGO(&t, toggle); }

    // Throw std::invalid_argument for something that has no scene object.
    template <class T>
    static std::vector<T*> GetComponents(engine::Object* uo);
    template <class T>
    static std::vector<T*> GetComponentsInChildren(engine::Object* uo, bool includeInactive = false);
    // Own object first, then up the parents (inactive ones included); nullptr when none has one.
    template <class T>
    static T* GetComponentInSelfOrParent(engine::Object* obj);
    // Own object and active descendants, in the engine's depth-first order, first occurrence kept.
    template <class T>
    static std::vector<T*> GetUniqueComponentsInChildren(engine::Object* obj);
    // Empty for an empty list. Otherwise the live entry nearest to `position` (world units; the
    // first of equally near ones wins), or nullptr when no entry is alive.
    template <class T>
    static std::optional<T*> TryGetClosestComponent(const std::vector<engine::Handle<T>>& list,
                                                    engine::Vector3 position);
    // True when the collider's tag equals every entry (true for none).
    static bool CompareMultipleTag(const engine::Component& collider, const std::vector<std::string>& tags);
    // True when the collider's tag equals at least one entry (false for none).
    static bool CompareMultipleTagAny(const engine::Component& collider, const std::vector<std::string>& tags);

    // --- Animation parameters ----------------------------------------------------------------
    // Sets each listed bool parameter, in list order.
    static void SetMultipleBool(engine::Animator& animator, bool toggle, const std::vector<std::string>& names);
    static void SetMultipleBool(engine::Animator& animator, bool toggle, const std::vector<int>& ids);
    // Puts the state machine into exactly one bool state: every bool and trigger parameter, in
    // declaration order, is set false (float and int parameters are left alone), then the given
    // one true.
    static void ToggleBool(engine::Animator& animator, std::string_view name);
    static void ToggleBool(engine::Animator& animator, int id);

    // --- Key-value store arithmetic (written, not saved; a missing key reads as defaultValue) ---
    static void KeyStoreAddFloat(std::string_view key, float amount, float defaultValue = 0);
    static void KeyStoreMultiplyFloat(std::string_view key, float amount, float defaultValue = 0);
    // A non-finite quotient (division by 0) is refused by the store with a warning.
    static void KeyStoreDivideFloat(std::string_view key, float amount, float defaultValue = 0);
    // Integer sums and products wrap around on overflow.
    static void KeyStoreAddInt(std::string_view key, int amount, int defaultValue = 0);
    static void KeyStoreMultiplyInt(std::string_view key, int amount, int defaultValue = 0);
    // Truncates toward zero. Throws std::domain_error for a division by 0 and std::overflow_error
    // for the smallest int divided by -1; the stored value is left as it was.
    static void KeyStoreDivideInt(std::string_view key, int amount, int defaultValue = 0);
    // Stores and returns InverseClamp(read value, min, max).
    static int InverseClampKeyStore(std::string_view key, int min, int max, int defaultValue = 0);

    // --- Numbers -----------------------------------------------------------------------------
    static bool Approximately(float a, float b, float tolerance = 0.0001f);
    static bool Approximately(engine::Vector3 a, engine::Vector3 b, float tolerance = 0.0001f);
    // Note the different defaults: integers exclude max, floating-point numbers include it.
    template <std::integral I>
    static bool InRange(I value, I min, I max, bool maxInclusive = false) {
        return value >= min && (maxInclusive ? value <= max : value < max);
    }
    template <std::floating_point F>
    static bool InRange(F value, F min, F max, bool maxInclusive = true) {
        return value >= min && (maxInclusive ? value <= max : value < max);
    }
    // Wrap-around: below min gives max, above max gives min.
    static int InverseClamp(int value, int min, int max);
    // start <= item <= end; false for a NaN anywhere.
    template <class T>
    static bool IsBetween(const T& item, const T& start, const T& end) {
        return start <= item && item <= end;
    }
    // By repeated squaring; 1 for a power of 0 or less.
    static float Pow(float value, int power);
    // Rounded to `digits` decimals, halves to the even neighbour.
    static float RoundFloat(float value, int digits);
    // +1 or -1 with equal chance, from the engine's random source.
    static int RandomSign();
    // Red, green and blue each within `error`; alpha is ignored.
    static bool Similar(engine::Color colorA, engine::Color colorB, float error);
    // 1 for 0 or less, value! otherwise. Throws std::overflow_error above 20, where it no longer fits.
    static std::int64_t Factorial(int value);

    // --- Vectors (new values) ----------------------------------------------------------------
    static engine::Vector2 SetX(engine::Vector2 v, float x) { return {x, v.y}; }
    static engine::Vector2 SetY(engine::Vector2 v, float y) { return {v.x, y}; }
    static engine::Vector3 SetX(engine::Vector3 v, float x) { return {x, v.y, v.z}; }
    static engine::Vector3 SetY(engine::Vector3 v, float y) { return {v.x, y, v.z}; }
    static engine::Vector3 SetZ(engine::Vector3 v, float z) { return {v.x, v.y, z}; }
    static bool EqualsXY(engine::Vector3 v, engine::Vector3 c) { return v.x == c.x && v.y == c.y; }
    static bool EqualsXZ(engine::Vector3 v, engine::Vector3 c) { return v.x == c.x && v.z == c.z; }
    static bool EqualsYZ(engine::Vector3 v, engine::Vector3 c) { return v.y == c.y && v.z == c.z; }
    static engine::Vector2 GetXY(engine::Vector3 v) { return {v.x, v.y}; }
    static engine::Vector2 GetXZ(engine::Vector3 v) { return {v.x, v.z}; }
    static engine::Vector2 GetYZ(engine::Vector3 v) { return {v.y, v.z}; }
    static engine::Vector3 ToVector3XZ(engine::Vector2 v, float yAxis = 0) { return {v.x, yAxis, v.y}; }
    static engine::Vector3 Vector3AbsX(engine::Vector3 value);
    static engine::Vector3 Vector3AbsY(engine::Vector3 value);
    static engine::Vector3 Vector3AbsZ(engine::Vector3 value);
    static engine::Vector2 ClampX(engine::Vector2 v, float min, float max);
    static engine::Vector2 ClampY(engine::Vector2 v, float min, float max);
    static engine::Vector3 ClampX(engine::Vector3 v, float min, float max);
    static engine::Vector3 ClampY(engine::Vector3 v, float min, float max);
    static engine::Vector3 ClampZ(engine::Vector3 v, float min, float max);
    static engine::Vector2 ClampXIf(engine::Vector2 v, bool condition, float min, float max);
    static engine::Vector2 ClampYIf(engine::Vector2 v, bool condition, float min, float max);
    static engine::Vector3 ClampXIf(engine::Vector3 v, bool condition, float min, float max);
    static engine::Vector3 ClampYIf(engine::Vector3 v, bool condition, float min, float max);
    static engine::Vector3 ClampZIf(engine::Vector3 v, bool condition, float min, float max);
    // Side of targetDir relative to fwd around up: +1, -1, or 0 when in line.
    static float AngleDir(engine::Vector3 fwd, engine::Vector3 targetDir, engine::Vector3 up);
    // The z Euler angle (degrees, 0..360) of the rotation that turns world up onto to - from.
    static float Angle(engine::Vector3 from, engine::Vector3 to);
    static float CalculateAngle(engine::Vector3 from, engine::Vector3 to) { return Angle(from, to); }
    // x <= screen width and y <= screen height (pixels); there is no lower bound.
    static bool ScreenBoundsCheck(engine::Vector3 value);
    // Each row (a, b, c, d) is the plane a·x + b·y + c·z + d = 0; the point on all three, by
    // Cramer's rule. A singular system gives infinite or NaN components. For a·x + b·y + c·z = e
    // pass d = -e.
    static engine::Vector3 Solve3x3Equation(engine::Vector4 firstRow, engine::Vector4 secondRow,
                                            engine::Vector4 thirdRow);

    // --- Matrices ----------------------------------------------------------------------------
    static engine::Vector3 ExtractTranslationFromMatrix(const engine::Matrix4x4& matrix);
    // Forward = column 2, up = column 1.
    static engine::Quaternion ExtractRotationFromMatrix(const engine::Matrix4x4& matrix);
    // Lengths of columns 0, 1 and 2, all four rows of each.
    static engine::Vector3 ExtractScaleFromMatrix(const engine::Matrix4x4& matrix);
    static DecomposedMatrix DecomposeMatrix(const engine::Matrix4x4& matrix);
    // Sets the local position, rotation and scale.
    static void SetTransformFromMatrix(engine::Transform& target, const engine::Matrix4x4& matrix);
    static engine::Matrix4x4 TranslationMatrix(engine::Vector3 offset);

    // --- Lists and random picks --------------------------------------------------------------
    // An element at a random index (engine random source). Throws std::out_of_range when empty.
    template <class Range>
    static auto RandomElement(const Range& source);
    // In-place Fisher-Yates from the back, on this class's own generator.
    template <class T>
    static void Shuffle(std::vector<T>& list);
    // Weighted pick of an index by non-negative chances; -1 when nothing is picked (an empty
    // list, or the draw landing exactly on the total). Entries of chance 0 are never picked.
    static int GetRandomIDFromChances(const std::vector<float>& chances);
    // Throw std::out_of_range on an empty list.
    template <class T>
    static T PopFirst(std::vector<T>& list);
    template <class T>
    static T PopLast(std::vector<T>& list);
    template <class T, class Predicate>
    static std::optional<T> GetIf(const std::vector<T>& list, Predicate predicate);
    template <class T, class Predicate>
    static int GetIndexIf(const std::vector<T>& list, Predicate predicate);
    // Removes the first match only; true if one was removed.
    template <class T, class Predicate>
    static bool RemoveIf(std::vector<T>& list, Predicate predicate);
    // Removes the first occurrence of each element of `remove`, in order.
    template <class T>
    static void RemoveList(std::vector<T>& list, const std::vector<T>& remove);
    // Removes the elements at strictly ascending `indexes`; entry i is rewritten as its position
    // at the moment of its removal (index - i). Indexes out of range or not strictly ascending
    // throw std::out_of_range / std::invalid_argument before anything is changed.
    template <class T>
    static void RemoveAtMultiple(std::vector<T>& list, std::vector<int>& indexes);
    // Removes the element at oldIndex and inserts it at newIndex (a position in the shortened
    // list, 0..count-1). Throws std::out_of_range, changing nothing, for an index out of range.
    template <class T>
    static void Move(std::vector<T>& list, int oldIndex, int newIndex);
    // Overwrites the value of a present key, adds the pair otherwise.
    template <class Map, class K, class V>
    static void AddUnique(Map& dictionary, K&& key, V&& value) {
        dictionary.insert_or_assign(std::forward<K>(key), std::forward<V>(value));
    }

    // --- Tweens (each returns the first tween it starts) --------------------------------------
    // Changes nothing for `delay` seconds; for its start and completion callbacks.
    static engine::Tween DODelay(float delay);
    // The same with `target` as the tween's target: killed with Tweens::Kill(target), and ended
    // without its callbacks once the target has been destroyed.
    static engine::Tween DODelay(float delay, const engine::Object& target);
    // action(iterator - 1), ..., action(0), one delay apart starting one delay after the call, then
    // onComplete one delay after action(0). An iterator of 0 or less goes straight to onComplete
    // after one delay.
    static engine::Tween DoIterateWithDelay(int iterator, float delay, std::function<void(int)> action = {},
                                            std::function<void()> onComplete = {});
    // Scales to endValue and back (to one, or to startValue) in `duration` seconds each, InOutSine.
    static engine::Tween DOBreathe(engine::Transform& target, engine::Vector3 endValue, float duration);
    static engine::Tween DOBreathe(engine::Transform& target, engine::Vector3 startValue, engine::Vector3 endValue,
                                   float duration);
    // Pops the object in from nothing: grows to one in 0.5 s; after 0.35 s a 0.4 s scale shake
    // (which puts the remembered scale back when done) and one jump in place of height 1. Returns
    // the 0.35 s delay.
    static engine::Tween DOScalePop(engine::Transform& target);

private:
    // Seeded from the clock when the program starts; used by Shuffle only.
    static std::mt19937 s_rng;
};

class AnimatorExtansion {
public:
    AnimatorExtansion() = delete;
    // Resets every trigger parameter, in declaration order.
    static void ResetAllAnimatorTriggers(engine::Animator& animator);
};

}  // namespace Utility

#include "foundation/helpers/helper_templates.h"
