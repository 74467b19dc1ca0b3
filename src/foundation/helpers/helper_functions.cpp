/*
 * Helpers for switching scene objects, driving animators, doing arithmetic on stored numbers,
 * vector and matrix maths, weighted picks and tween effects. The object switches share one lookup
 * that turns null or an unsuited object into null, which they treat as nothing to do. The store
 * functions read a value, compute, and write it back to the current engine's store, so each call
 * is a separate read and write. The multi-step tweens chain their later steps from completion
 * callbacks and return a single tween, which can therefore end before the whole effect does.
 */
#include "foundation/helpers/helper_functions.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "platform/camera/screen.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/tween/shortcuts.h"
#include "platform/tween/tweens.h"

namespace Utility {

using engine::Vector2;
using engine::Vector3;

// Seeded from the clock at static initialisation, so the sequence differs between runs. The random
// functions below draw from engine::Random, not from this generator.
std::mt19937 HelperFunctions::s_rng{
    static_cast<std::mt19937::result_type>(std::chrono::system_clock::now().time_since_epoch().count())};

namespace helpers_detail {
// A null `uo` is reported as an empty reference instead of being asked for its name.
void ThrowNoSceneObject(const char* operation, const engine::Object* uo) {
    throw std::invalid_argument(std::string(operation) + " is not supported on " +
                                (uo ? "\"" + uo->Name() + "\", which is neither a scene object nor a component"
                                    : std::string("an empty reference")));
}

void ThrowEmpty(const char* operation) { throw std::out_of_range(std::string(operation) + " on an empty collection"); }
}  // namespace helpers_detail

// A dynamic_cast of null yields null, so a null argument falls through all three casts and returns
// null, just like an object of another kind. Callers must check the result.
engine::GameObject* HelperFunctions::SceneObject(engine::Object* uo) {
    if (auto* go = dynamic_cast<engine::GameObject*>(uo)) return go;
    if (auto* component = dynamic_cast<engine::Component*>(uo)) return &component->gameObject();
    if (auto* transform = dynamic_cast<engine::Transform*>(uo)) return &transform->gameObject();
    return nullptr;
}

// The test is on the state in the hierarchy, so an object whose own flag is on under an inactive
// parent still gets the SetActive call.
void HelperFunctions::EnableGO(engine::Object* t) {
    engine::GameObject* go = SceneObject(t);
    if (go && !go->activeInHierarchy()) go->SetActive(true);
}

// An object that is already inactive through its parent is left alone, so its own flag keeps its
// value.
void HelperFunctions::DisableGO(engine::Object* t) {
    engine::GameObject* go = SceneObject(t);
    if (go && go->activeInHierarchy()) go->SetActive(false);
}

// Unlike the two functions above, this sets the flag without looking at the current state.
void HelperFunctions::ToggleGO(engine::Object* t, bool toggle) {
    if (engine::GameObject* go = SceneObject(t)) go->SetActive(toggle);
}

// Requires a match with every tag; an empty list gives true.
bool HelperFunctions::CompareMultipleTag(const engine::Component& collider, const std::vector<std::string>& tags) {
    for (const std::string& tag : tags)
        if (!collider.CompareTag(tag)) return false;
    return true;
}

// One matching tag is enough; an empty list gives false.
bool HelperFunctions::CompareMultipleTagAny(const engine::Component& collider, const std::vector<std::string>& tags) {
    for (const std::string& tag : tags)
        if (collider.CompareTag(tag)) return true;
    return false;
}

// --- Animation parameters ------------------------------------------------------------------------

namespace {
// Float and int parameters are skipped: writing them as bools changes nothing and only warns.
bool TakesBool(const engine::AnimatorControllerParameter& parameter) {
    // Triggers pass as well, so ToggleBool writes false to them along with the bools.
    return parameter.type == engine::AnimatorControllerParameterType::Bool ||
           parameter.type == engine::AnimatorControllerParameterType::Trigger;
}
}  // namespace

void HelperFunctions::SetMultipleBool(engine::Animator& animator, bool toggle, const std::vector<std::string>& names) {
    for (const std::string& name : names) animator.SetBool(name, toggle);
}

void HelperFunctions::SetMultipleBool(engine::Animator& animator, bool toggle, const std::vector<int>& ids) {
    for (int id : ids) animator.SetBool(id, toggle);
}

// Makes `name` the one parameter left on among the bools and triggers. Clearing comes first
// because `name` is normally in the cleared set; in the other order it would end up false.
void HelperFunctions::ToggleBool(engine::Animator& animator, std::string_view name) {
    for (const auto& parameter : animator.parameters())
        if (TakesBool(parameter)) animator.SetBool(parameter.name, false);
    animator.SetBool(name, true);
}

// Same order as the overload by name, but parameters are addressed by their hash, so `id` must be
// a name hash too.
void HelperFunctions::ToggleBool(engine::Animator& animator, int id) {
    for (const auto& parameter : animator.parameters())
        if (TakesBool(parameter)) animator.SetBool(parameter.nameHash, false);
    animator.SetBool(id, true);
}

// Bool parameters keep their values here, unlike in ToggleBool.
void AnimatorExtansion::ResetAllAnimatorTriggers(engine::Animator& animator) {
    for (const auto& parameter : animator.parameters())
        if (parameter.type == engine::AnimatorControllerParameterType::Trigger)
            animator.ResetTrigger(parameter.nameHash);
}

// --- Key-value store arithmetic ------------------------------------------------------------------

namespace {
// Looked up on each use instead of being cached, so a call works on the engine that is current at
// that moment.
engine::KeyValueStore& Store() { return engine::Engine::Current().store(); }

// Two's-complement wrap-around, as the store's integers behave on overflow.
int WrappingAdd(int a, int b) { return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b)); }
// The detour through unsigned avoids signed overflow, which is undefined behaviour: 65536 * 65536
// is 2^32 and wraps to 0.
int WrappingMultiply(int a, int b) { return static_cast<int>(static_cast<unsigned>(a) * static_cast<unsigned>(b)); }
}  // namespace

// The default stands in for a missing key and the sum is then stored: with no entry, a default of
// 10 and an amount of 5, the key holds 15 afterwards.
void HelperFunctions::KeyStoreAddFloat(std::string_view key, float amount, float defaultValue) {
    Store().SetFloat(key, Store().GetFloat(key, defaultValue) + amount);
}

void HelperFunctions::KeyStoreMultiplyFloat(std::string_view key, float amount, float defaultValue) {
    Store().SetFloat(key, Store().GetFloat(key, defaultValue) * amount);
}

// Division by 0 does not throw here as it does in the int version: the infinity or NaN it yields
// is what gets stored.
void HelperFunctions::KeyStoreDivideFloat(std::string_view key, float amount, float defaultValue) {
    Store().SetFloat(key, Store().GetFloat(key, defaultValue) / amount);
}

void HelperFunctions::KeyStoreAddInt(std::string_view key, int amount, int defaultValue) {
    Store().SetInt(key, WrappingAdd(Store().GetInt(key, defaultValue), amount));
}

void HelperFunctions::KeyStoreMultiplyInt(std::string_view key, int amount, int defaultValue) {
    Store().SetInt(key, WrappingMultiply(Store().GetInt(key, defaultValue), amount));
}

// Both checks come before the write, so a throw leaves the stored value as it was. The quotient
// drops its fraction towards zero: -7 / 2 stores -3.
void HelperFunctions::KeyStoreDivideInt(std::string_view key, int amount, int defaultValue) {
    const int value = Store().GetInt(key, defaultValue);
    if (amount == 0) throw std::domain_error("KeyStoreDivideInt: \"" + std::string(key) + "\" divided by 0");
    // The one quotient that does not fit: negating -2147483648 would need 2147483648, one more
    // than the largest int.
    if (amount == -1 && value == std::numeric_limits<int>::min())
        throw std::overflow_error("KeyStoreDivideInt: \"" + std::string(key) + "\" overflows when divided by -1");
    Store().SetInt(key, value / amount);
}

// The default passes through the wrap as well, and the result is written back even when it equals
// the old value.
int HelperFunctions::InverseClampKeyStore(std::string_view key, int min, int max, int defaultValue) {
    const int value = InverseClamp(Store().GetInt(key, defaultValue), min, max);
    Store().SetInt(key, value);
    return value;
}

// --- Numbers -------------------------------------------------------------------------------------

bool HelperFunctions::Approximately(float a, float b, float tolerance) { return std::fabs(a - b) < tolerance; }

// The comparison is strict, so a tolerance of 0 rejects even equal points.
bool HelperFunctions::Approximately(Vector3 a, Vector3 b, float tolerance) {
    return Vector3::Distance(a, b) < tolerance;
}

// Leaving the range at one end enters it at the other, which suits cycling through indices: for 0
// to 4, 5 gives 0 and -1 gives 4. The excess is not carried over, so 7 gives 0 too.
int HelperFunctions::InverseClamp(int value, int min, int max) {
    if (value < min) return max;
    if (value > max) return min;
    return value;
}

// Squares `value` once per bit of `power` and multiplies in the squares whose bit is set: for 3 to
// the 5th (binary 101) that is 3 * 81 = 243. A power of 0 or less skips the loop and gives 1.
float HelperFunctions::Pow(float value, int power) {
    float result = 1;
    for (; power > 0; power >>= 1) {
        if (power & 1) result *= value;
        value *= value;
    }
    return result;
}

// Shifts the wanted digits in front of the point, rounds, and shifts back: 1.234 with 2 digits
// goes through 123.4 and 123 to 1.23. Negative digits give a scale of 1, so they round to whole
// numbers.
float HelperFunctions::RoundFloat(float value, int digits) {
    const float scale = Pow(10, digits);
    // The default rounding mode sends halves to the even neighbour.
    return std::nearbyint(value * scale) / scale;
}

int HelperFunctions::RandomSign() { return engine::Random::Range(0, 2) == 0 ? 1 : -1; }

// Alpha is not compared. The limit is inclusive, so an error of 0 accepts identical colours,
// unlike the strict test in Approximately.
bool HelperFunctions::Similar(engine::Color colorA, engine::Color colorB, float error) {
    return std::fabs(colorA.r - colorB.r) <= error && std::fabs(colorA.g - colorB.g) <= error &&
           std::fabs(colorA.b - colorB.b) <= error;
}

std::int64_t HelperFunctions::Factorial(int value) {
    constexpr int kLargest = 20;  // 21! no longer fits in 64 bits
    // Checked before multiplying, because overflowing the signed product would be undefined
    // behaviour.
    if (value > kLargest) throw std::overflow_error("Factorial of " + std::to_string(value) + " does not fit");
    std::int64_t product = 1;
    // Does not run for values below 2, so 0, 1 and negative values all give 1.
    for (int i = 2; i <= value; ++i) product *= i;
    return product;
}

// --- Vectors -------------------------------------------------------------------------------------

Vector3 HelperFunctions::Vector3AbsX(Vector3 value) { return {std::fabs(value.x), value.y, value.z}; }
Vector3 HelperFunctions::Vector3AbsY(Vector3 value) { return {value.x, std::fabs(value.y), value.z}; }
Vector3 HelperFunctions::Vector3AbsZ(Vector3 value) { return {value.x, value.y, std::fabs(value.z)}; }

namespace {
// Below min gives min, else above max gives max; unlike std::clamp, defined when min > max.
float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
}  // namespace

Vector2 HelperFunctions::ClampX(Vector2 v, float min, float max) { return {Clamp(v.x, min, max), v.y}; }
Vector2 HelperFunctions::ClampY(Vector2 v, float min, float max) { return {v.x, Clamp(v.y, min, max)}; }
Vector3 HelperFunctions::ClampX(Vector3 v, float min, float max) { return {Clamp(v.x, min, max), v.y, v.z}; }
Vector3 HelperFunctions::ClampY(Vector3 v, float min, float max) { return {v.x, Clamp(v.y, min, max), v.z}; }
Vector3 HelperFunctions::ClampZ(Vector3 v, float min, float max) { return {v.x, v.y, Clamp(v.z, min, max)}; }

// The limits have no effect when the condition is false; the same holds for the other conditional
// variants below.
Vector2 HelperFunctions::ClampXIf(Vector2 v, bool condition, float min, float max) {
    return condition ? ClampX(v, min, max) : v;
}
Vector2 HelperFunctions::ClampYIf(Vector2 v, bool condition, float min, float max) {
    return condition ? ClampY(v, min, max) : v;
}
Vector3 HelperFunctions::ClampXIf(Vector3 v, bool condition, float min, float max) {
    return condition ? ClampX(v, min, max) : v;
}
Vector3 HelperFunctions::ClampYIf(Vector3 v, bool condition, float min, float max) {
    return condition ? ClampY(v, min, max) : v;
}
Vector3 HelperFunctions::ClampZIf(Vector3 v, bool condition, float min, float max) {
    return condition ? ClampZ(v, min, max) : v;
}

// The sign of the triple product tells on which side of `fwd` the target lies. With fwd (0,0,1),
// targetDir (1,0,0) and up (0,1,0) the cross product is (0,1,0) and the result is 1; targetDir
// (-1,0,0) gives -1. Straight ahead and straight behind both give 0.
float HelperFunctions::AngleDir(Vector3 fwd, Vector3 targetDir, Vector3 up) {
    const float side = Vector3::Dot(Vector3::Cross(fwd, targetDir), up);
    if (side > 0) return 1;
    if (side < 0) return -1;
    return 0;
}

// `from` and `to` are points, not directions: the angle is that of the line between them, measured
// from straight up about the z axis.
float HelperFunctions::Angle(Vector3 from, Vector3 to) {
    return engine::Quaternion::FromToRotation(Vector3::up(), to - from).eulerAngles().z;
}

bool HelperFunctions::ScreenBoundsCheck(Vector3 value) {
    return value.x <= static_cast<float>(engine::Screen::width()) &&
           value.y <= static_cast<float>(engine::Screen::height());
}

// Solves by Cramer's rule with each row (a, b, c, d) meaning a*x + b*y + c*z + d = 0. The constant
// is on the left side, hence the minus signs: rows (1,0,0,-2), (0,1,0,-3), (0,0,1,-4) give (2, 3,
// 4).
Vector3 HelperFunctions::Solve3x3Equation(engine::Vector4 firstRow, engine::Vector4 secondRow,
                                          engine::Vector4 thirdRow) {
    const float a1 = firstRow.x, b1 = firstRow.y, c1 = firstRow.z, d1 = firstRow.w;
    const float a2 = secondRow.x, b2 = secondRow.y, c2 = secondRow.z, d2 = secondRow.w;
    const float a3 = thirdRow.x, b3 = thirdRow.y, c3 = thirdRow.z, d3 = thirdRow.w;
    // Zero when the rows' planes do not meet in exactly one point; the divisions below then
    // produce infinities or NaN instead of raising an error.
    const float determinant = a1 * (b2 * c3 - c2 * b3) - b1 * (a2 * c3 - c2 * a3) + c1 * (a2 * b3 - b2 * a3);
    const float x = -(d1 * (b2 * c3 - c2 * b3) + b1 * (c2 * d3 - d2 * c3) - c1 * (b2 * d3 - d2 * b3)) / determinant;
    const float y = (d1 * (a2 * c3 - c2 * a3) + a1 * (c2 * d3 - d2 * c3) - c1 * (a2 * d3 - d2 * a3)) / determinant;
    const float z = -(d1 * (a2 * b3 - b2 * a3) - b1 * (a2 * d3 - d2 * a3) + a1 * (b2 * d3 - d2 * b3)) / determinant;
    return {x, y, z};
}

// --- Matrices ------------------------------------------------------------------------------------

namespace {
// Elements are addressed as (row, column), so a column is gathered by varying the first index.
engine::Vector4 Column(const engine::Matrix4x4& m, int column) {
    return {m(0, column), m(1, column), m(2, column), m(3, column)};
}
}  // namespace

Vector3 HelperFunctions::ExtractTranslationFromMatrix(const engine::Matrix4x4& matrix) {
    return Column(matrix, 3).xyz();
}

// Column 2 serves as the forward axis and column 1 as the up axis; column 0 is not read, so
// mirroring along x is not recovered.
engine::Quaternion HelperFunctions::ExtractRotationFromMatrix(const engine::Matrix4x4& matrix) {
    return engine::Quaternion::LookRotation(Column(matrix, 2).xyz(), Column(matrix, 1).xyz());
}

// The scale of each axis is the length of its column, so it is never negative: a column (0,-2,0,0)
// gives 2.
Vector3 HelperFunctions::ExtractScaleFromMatrix(const engine::Matrix4x4& matrix) {
    auto length = [&](int column) {
        const engine::Vector4 c = Column(matrix, column);
        return std::sqrt(engine::Vector4::Dot(c, c));
    };
    return {length(0), length(1), length(2)};
}

DecomposedMatrix HelperFunctions::DecomposeMatrix(const engine::Matrix4x4& matrix) {
    return {ExtractTranslationFromMatrix(matrix), ExtractRotationFromMatrix(matrix), ExtractScaleFromMatrix(matrix)};
}

// Writes the local values, so the matrix is taken as relative to the target's parent.
void HelperFunctions::SetTransformFromMatrix(engine::Transform& target, const engine::Matrix4x4& matrix) {
    const DecomposedMatrix parts = DecomposeMatrix(matrix);
    target.SetLocalPosition(parts.localPosition);
    target.SetLocalRotation(parts.localRotation);
    target.SetLocalScale(parts.localScale);
}

// Uses the same column that ExtractTranslationFromMatrix reads, so the offset can be recovered
// from the result.
engine::Matrix4x4 HelperFunctions::TranslationMatrix(Vector3 offset) {
    engine::Matrix4x4 matrix = IdentityMatrix;
    matrix(0, 3) = offset.x;
    matrix(1, 3) = offset.y;
    matrix(2, 3) = offset.z;
    matrix(3, 3) = 1;
    return matrix;
}

// --- Random picks --------------------------------------------------------------------------------

int HelperFunctions::GetRandomIDFromChances(const std::vector<float>& chances) {
    // Running totals split the range from 0 to the sum into one interval per entry, as wide as its
    // chance. Chances {1, 3, 6} give {0, 1, 4, 10}, and r = 2.5 falls between 1 and 4, picking
    // index 1. The chances need not add up to 1.
    std::vector<float> sums(chances.size() + 1, 0.0f);
    for (std::size_t i = 0; i < chances.size(); ++i) sums[i + 1] = sums[i] + chances[i];
    const float r = engine::Random::Range(0.0f, sums.back());
    for (std::size_t i = 0; i < chances.size(); ++i)
        if (sums[i] <= r && r < sums[i + 1]) return static_cast<int>(i);
    // Reached when no interval contains r, as with an empty list, chances that are all 0, or r
    // equal to the total. Callers must handle -1 before using it as an index.
    return -1;
}

// --- Tweens --------------------------------------------------------------------------------------

engine::Tween HelperFunctions::DODelay(float delay) { return engine::Tweens::Delay(delay); }

engine::Tween HelperFunctions::DODelay(float delay, const engine::Object& target) {
    return DODelay(delay).SetTarget(target);
}

// Counts down with a wait before each step: 3 calls action(2), action(1) and action(0), then
// onComplete after one more wait, four delays in all. The returned tween covers the first wait
// only, as each later wait is a new tween.
engine::Tween HelperFunctions::DoIterateWithDelay(int iterator, float delay, std::function<void(int)> action,
                                                  std::function<void()> onComplete) {
    engine::Tween tween = DODelay(delay);
    tween.OnComplete([iterator, delay, action = std::move(action), onComplete = std::move(onComplete)] {
        // A negative count ends like 0 instead of counting down without end.
        if (iterator > 0) {
            // An empty action is allowed; the countdown and its waits go on without it.
            if (action) action(iterator - 1);
            // The captures are const inside this lambda, so both callbacks are copied, not moved,
            // into the next step.
            DoIterateWithDelay(iterator - 1, delay, action, onComplete);
        } else if (onComplete) {
            onComplete();
        }
    });
    return tween;
}

// The scale returns to (1,1,1), whatever it was at the time of the call.
engine::Tween HelperFunctions::DOBreathe(engine::Transform& target, Vector3 endValue, float duration) {
    return DOBreathe(target, Vector3::one(), endValue, duration);
}

// `startValue` is not applied at the beginning: the first leg runs from the current scale to
// `endValue`, and the second leg goes to `startValue`. Each leg lasts `duration`, and the returned
// tween is the first one.
engine::Tween HelperFunctions::DOBreathe(engine::Transform& target, Vector3 startValue, Vector3 endValue,
                                         float duration) {
    engine::Tween out = engine::DOScale(target, endValue, duration);
    out.SetEase(engine::Ease::InOutSine)
        .OnComplete([handle = engine::Handle<engine::Transform>(target), startValue, duration] {
            // The transform may have been destroyed during the first leg, so it is held by handle
            // and looked up again.
            if (engine::Transform* t = handle.get())
                engine::DOScale(*t, startValue, duration).SetEase(engine::Ease::InOutSine);
        });
    return out;
}

engine::Tween HelperFunctions::DOScalePop(engine::Transform& target) {
    constexpr float kGrowSeconds = 0.5f, kPopAfter = 0.35f, kPopSeconds = 0.4f;
    // Must be read before the scale is set to zero, or the last step would restore zero.
    const Vector3 remembered = target.localScale();
    target.SetLocalScale(Vector3::zero());
    engine::DOScale(target, Vector3::one(), kGrowSeconds);

    // The pop starts at 0.35 s, while the growth still has 0.15 s to run, and the shake ends at
    // about 0.75 s. The returned tween is this wait, so it completes when the shake begins.
    engine::Tween delay = DODelay(kPopAfter);
    delay.OnComplete([handle = engine::Handle<engine::Transform>(target), remembered] {
        engine::Transform* t = handle.get();
        if (!t) return;  // the object went while the pop waited
        engine::DOShakeScale(*t, kPopSeconds, 0.5f, 8, 90, true).OnComplete([handle, remembered] {
            // Growth and shake leave the scale around (1,1,1); this puts back the object's own
            // scale, if the object outlived the shake.
            if (engine::Transform* shaken = handle.get()) shaken->SetLocalScale(remembered);
        });
        // The target is the object's present position, so the jump lands where it took off.
        engine::DOJump(*t, t->position(), 1, 1, kPopSeconds);
    });
    return delay;
}

}  // namespace Utility
