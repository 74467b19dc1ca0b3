#pragma once
// A fresh engine per test, stepped in whole binary fractions of a second so that tween times
// land exactly where a test expects them.

#include <string>

#include "engine_fixture.h"
#include "platform/tween/shortcuts.h"
#include "platform/tween/tweens.h"

class TweenTest : public testing_support::EngineTest {
protected:
    engine::Transform& Make(const std::string& name, engine::Vector3 position = {}) {
        engine::Transform& t = Engine().CreateObject(name).transform();
        t.SetPosition(position);
        return t;
    }
    // One frame of `seconds` of game time.
    void Advance(float seconds) { Engine().Step(seconds); }
    engine::Tweens& Service() { return engine::Tweens::Instance(); }
};

// A component with a colour, as images, labels and renderers have.
struct Swatch : engine::Component {
    engine::Color value = engine::Color::white();
    engine::Color color() const { return value; }
    void SetColor(engine::Color c) { value = c; }
};

// A component with an opacity of its own, as canvas groups have.
struct Group : engine::Component {
    float opacity = 1;
    float alpha() const { return opacity; }
    void SetAlpha(float a) { opacity = a; }
};
