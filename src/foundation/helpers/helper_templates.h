/*
 * Supplies the bodies of the class's templates, which callers must be able to see in order to
 * instantiate them. The component lookups first resolve their argument through SceneObject and
 * then query the engine object found. The list helpers work directly on the caller's vector, and
 * those that could hit an empty list or a bad index check before they change anything. Shuffle
 * draws from the class's own generator, while RandomElement draws from the engine's, so seeding
 * one does not make the other repeatable.
 */
#pragma once
// Definitions of HelperFunctions' templates; include helper_functions.h instead.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <unordered_set>

#include "foundation/helpers/helper_functions.h"
#include "platform/core/random.h"

namespace Utility {

namespace helpers_detail {
// Throws the not-supported error of the component lookups.
[[noreturn]] void ThrowNoSceneObject(const char* operation, const engine::Object* uo);
// Throws std::out_of_range for an operation on an empty collection.
[[noreturn]] void ThrowEmpty(const char* operation);
}  // namespace helpers_detail

template <class T>
std::vector<T*> HelperFunctions::GetComponents(engine::Object* uo) {
    engine::GameObject* go = SceneObject(uo);
    if (!go) helpers_detail::ThrowNoSceneObject("GetComponents", uo);
    return go->GetComponents<T>();
}

template <class T>
std::vector<T*> HelperFunctions::GetComponentsInChildren(engine::Object* uo, bool includeInactive) {
    engine::GameObject* go = SceneObject(uo);
    if (!go) helpers_detail::ThrowNoSceneObject("GetComponentsInChildren", uo);
    return go->GetComponentsInChildren<T>(includeInactive);
}

// Unlike the two lookups above, this does not throw when there is no scene object: the walk simply
// never starts and the result is nullptr.
template <class T>
T* HelperFunctions::GetComponentInSelfOrParent(engine::Object* obj) {
    engine::GameObject* go = SceneObject(obj);
    for (engine::Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        if (T* found = t->gameObject().GetComponent<T>()) return found;
    return nullptr;
}

// Leaves the lookup to GetComponentsInChildren, so an argument without a scene object throws here
// too. The set only answers whether a pointer was seen; the vector keeps the order.
template <class T>
std::vector<T*> HelperFunctions::GetUniqueComponentsInChildren(engine::Object* obj) {
    std::vector<T*> unique;
    std::unordered_set<const T*> seen;
    for (T* c : GetComponentsInChildren<T>(obj))
        if (seen.insert(c).second) unique.push_back(c);
    return unique;
}

template <class T>
std::optional<T*> HelperFunctions::TryGetClosestComponent(const std::vector<engine::Handle<T>>& list,
                                                          engine::Vector3 position) {
    // An empty optional means the list had no entries; an optional holding nullptr means it had
    // some but none qualified.
    if (list.empty()) return std::nullopt;
    T* closest = nullptr;
    float closestDistance = std::numeric_limits<float>::max();
    for (const engine::Handle<T>& entry : list) {
        T* candidate = entry.get();
        if (!candidate) continue;
        engine::GameObject* go = SceneObject(candidate);
        if (!go) continue;
        const float distance = engine::Vector3::Distance(go->transform().position(), position);
        // The strict comparison keeps the earlier of two equals: distances 5, 3, 3 give the second
        // entry. A NaN distance compares false and is never chosen.
        if (distance < closestDistance) {
            closestDistance = distance;
            closest = candidate;
        }
    }
    return closest;
}

template <class Range>
auto HelperFunctions::RandomElement(const Range& source) {
    using Element = std::decay_t<decltype(*std::begin(source))>;
    // The copy gives indexed access even to ranges without it, such as a set, at the cost of
    // copying every element per call.
    const std::vector<Element> copy(std::begin(source), std::end(source));
    if (copy.empty()) helpers_detail::ThrowEmpty("RandomElement");
    return copy[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(copy.size())))];
}

template <class T>
void HelperFunctions::Shuffle(std::vector<T>& list) {
    using std::swap;
    for (std::size_t n = list.size(); n > 1; --n) {
        // Both bounds are inclusive, so an element may stay where it is. Three elements draw from
        // 0..2 and then 0..1, giving 3 * 2 = 6 equally likely orders.
        std::uniform_int_distribution<std::size_t> pick(0, n - 1);
        swap(list[n - 1], list[pick(s_rng)]);
    }
}

template <class T>
T HelperFunctions::PopFirst(std::vector<T>& list) {
    if (list.empty()) helpers_detail::ThrowEmpty("PopFirst");
    // Moved out before the erase, which shifts all later elements down; the cost grows with the
    // list, unlike in PopLast.
    T first = std::move(list.front());
    list.erase(list.begin());
    return first;
}

template <class T>
T HelperFunctions::PopLast(std::vector<T>& list) {
    if (list.empty()) helpers_detail::ThrowEmpty("PopLast");
    T last = std::move(list.back());
    list.pop_back();
    return last;
}

template <class T, class Predicate>
std::optional<T> HelperFunctions::GetIf(const std::vector<T>& list, Predicate predicate) {
    auto it = std::find_if(list.begin(), list.end(), predicate);
    if (it == list.end()) return std::nullopt;
    // Returns a copy, so changing the result does not touch the list.
    return *it;
}

template <class T, class Predicate>
int HelperFunctions::GetIndexIf(const std::vector<T>& list, Predicate predicate) {
    auto it = std::find_if(list.begin(), list.end(), predicate);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

template <class T, class Predicate>
bool HelperFunctions::RemoveIf(std::vector<T>& list, Predicate predicate) {
    auto it = std::find_if(list.begin(), list.end(), predicate);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

template <class T>
void HelperFunctions::RemoveList(std::vector<T>& list, const std::vector<T>& remove) {
    // Each entry removes at most one match, and entries not found are skipped: {1, 2, 1, 1} with
    // {1, 1} removed leaves {2, 1}.
    for (const T& item : remove) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it != list.end()) list.erase(it);
    }
}

template <class T>
void HelperFunctions::RemoveAtMultiple(std::vector<T>& list, std::vector<int>& indexes) {
    // Checked in full first: a bad entry half-way would otherwise leave the list part removed,
    // and an entry out of order would silently remove the wrong element.
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        if (indexes[i] < 0 || static_cast<std::size_t>(indexes[i]) >= list.size())
            throw std::out_of_range("RemoveAtMultiple: index " + std::to_string(indexes[i]) + " is outside a list of " +
                                    std::to_string(list.size()));
        if (i > 0 && indexes[i] <= indexes[i - 1])
            throw std::invalid_argument("RemoveAtMultiple: indexes must be strictly ascending, " +
                                        std::to_string(indexes[i]) + " follows " + std::to_string(indexes[i - 1]));
    }
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        // Each earlier removal has moved the remaining elements down by one. Removing {1, 3} from
        // {a, b, c, d} erases b at 1, then d at 3 - 1 = 2, leaving {a, c} and indexes {1, 2}.
        indexes[i] -= static_cast<int>(i);
        list.erase(list.begin() + indexes[i]);
    }
}

template <class T>
void HelperFunctions::Move(std::vector<T>& list, int oldIndex, int newIndex) {
    // Both checked before anything moves, so a bad newIndex cannot lose the element.
    const int count = static_cast<int>(list.size());
    if (oldIndex < 0 || oldIndex >= count || newIndex < 0 || newIndex >= count)
        throw std::out_of_range("Move: index " + std::to_string(oldIndex) + " -> " + std::to_string(newIndex) +
                                " is outside a list of " + std::to_string(count));
    T item = std::move(list[static_cast<std::size_t>(oldIndex)]);
    list.erase(list.begin() + oldIndex);
    // Moving 0 to 2 in {a, b, c, d} first leaves {b, c, d}, then gives {b, c, a, d}. A newIndex of
    // count - 1 equals the shortened list's end, so the element is appended.
    list.insert(list.begin() + newIndex, std::move(item));
}

}  // namespace Utility
