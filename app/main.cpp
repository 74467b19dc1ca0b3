// Headless demo of the engine: a small scene runs for a few seconds and reports what happened.

#include <cstdio>

#include "platform/core/engine.h"
#include "platform/core/log.h"

using namespace engine;

namespace {

// Walks in a circle on the physics step and counts its laps.
class Walker : public Component {
public:
    float speedDegreesPerSecond = 90;
    int laps = 0;

protected:
    void FixedUpdate() override {
        _angle += speedDegreesPerSecond * Time::deltaTime();
        if (_angle >= 360) {
            _angle -= 360;
            ++laps;
            Log::Info("lap " + std::to_string(laps), &gameObject());
        }
        transform().SetLocalRotation(Quaternion::Euler(0, _angle, 0));
        transform().SetLocalPosition(transform().localRotation() * Vector3{0, 0, 5});
    }

private:
    float _angle = 0;
};

}  // namespace

int main() {
    Engine engine;
    engine.RegisterScene("Demo", [](Engine& e, Scene&) {
        auto& walker = e.CreateObject("Walker");
        walker.AddComponent<Walker>().speedDegreesPerSecond = 180;
    });
    engine.LoadScene("Demo");
    engine.RunFor(4.0f, 1.0f / 60.0f);
    auto* walker = engine.FindObjectOfType<Walker>();
    std::printf("Threadworks engine demo: scene '%s', %lld frames, %.2f s of game time\n",
                engine.activeScene().name().c_str(), static_cast<long long>(engine.time().frameCount),
                engine.time().time);
    Vector3 p = walker->transform().position();
    std::printf("Walker finished %d laps and stands at (%.2f, %.2f, %.2f)\n", walker->laps, p.x, p.y, p.z);
    return 0;
}
