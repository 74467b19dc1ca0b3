#pragma once
// Items of a pile that glide to their places: an item away from its place gets a move there over
// a fixed time, and a move already running to that same place is left alone, so an item reaches
// its place exactly that long after it was last moved away from it. One per pile.

#include <cstdint>
#include <iterator>
#include <unordered_map>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/spare_nodes.h"
#include "platform/core/transform.h"
#include "platform/tween/shortcuts.h"
#include "platform/tween/tweens.h"

class Glide {
public:
    explicit Glide(float seconds) : _seconds(seconds) {}
    Glide(const Glide& other) : _seconds(other._seconds) {}

    void To(engine::Transform& t, engine::Vector3 place) {
        if (t.position() == place) return;
        const std::uint64_t id = t.GetInstanceID();
        if (auto it = _moves.find(id); it != _moves.end() && it->second.tween.IsActive() && it->second.place == place)
            return;
        Move& move = _spare.TryEmplace(_moves, id).first->second;
        move.tween.Kill();
        move.place = place;
        move.tween = engine::DOMove(t, place, _seconds);
    }
    // Forgets the moves that have ended (their items may be gone).
    void Prune() {
        for (auto it = _moves.begin(); it != _moves.end();)
            it = it->second.tween.IsActive() ? std::next(it) : _spare.Erase(_moves, it);
    }

private:
    struct Move {
        engine::Tween tween;
        engine::Vector3 place;
    };
    float _seconds;
    std::unordered_map<std::uint64_t, Move> _moves;  // by the transform's instance id
    // The entries of ended moves, for the next moves: items glide in and out without allocations.
    engine::SpareNodes<std::unordered_map<std::uint64_t, Move>> _spare;
};
