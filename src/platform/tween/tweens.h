#pragma once
// The tween engine: an engine service that runs every tween (see tween.h for their life cycle)
// and the generic ways to make one. Shortcuts for transforms, colours and opacity are in
// platform/tween/shortcuts.h.
//
// Frame tweens advance in Update (after the components' Update hooks) by the scaled frame time;
// physics-step tweens in FixedStep by the step time. A tween made during a step of the engine
// waits for the next step.
//
// Plugins. A custom value tween is `Tweens::To<T>(getter, setter, end, duration, plugin)`. The
// engine runs the clock, the easing, delays, loops and callbacks; at each step it asks the plugin
// for the value and hands that to the setter (the tween's write callback). A plugin is any
// copyable type with
//
//     T Evaluate(const PluginArgs<T>& args) const;   // required: the value for this step
//
// and, optionally,
//
//     T StartValue(const T& read) const;              // converts the value the getter read at the
//                                                     //   start (default: unchanged)
//     T RelativeEnd(const T& start, const T& end) const;  // the end of a SetRelative tween
//                                                     //   (default: start + end)
//     T Change(const T& start, const T& end) const;   // the change handed to Evaluate
//                                                     //   (default: end - start)
//
// The getter is called once, when the tween starts (after its delay). Evaluate is called with
// eased == 0 at the start of each loop and exactly 1 at its end, the final step included; it gets
// the tween's overshoot (or amplitude) and period as set by SetEase. The plugin is copied into the
// tween, so its fields are the tween's options; every tween has its own copy.

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_driver.h"

namespace engine {

class TweenPool;

template <class T>
struct PluginArgs {
    const T& start;   // the start value (read at the start, after StartValue)
    const T& change;  // Change(start, end)
    const T& end;
    float eased;  // 0 at the start of the loop, 1 at its end; may leave 0..1 (Back, Elastic)
    float overshootOrAmplitude;
    float period;    // Elastic period in fractions of the duration; 0 for the curve's default
    float elapsed;   // seconds into this loop
    float duration;  // seconds of one loop
};

template <class P, class T>
concept TweenPlugin = std::copy_constructible<P> && requires(const P& plugin, const PluginArgs<T>& args) {
    { plugin.Evaluate(args) } -> std::convertible_to<T>;
};

// Straight interpolation from the start to the end value: the plugin of the plain To tweens.
template <class T>
struct LerpPlugin {
    T Evaluate(const PluginArgs<T>& a) const {
        return a.eased == 1 ? a.end : tween_detail::Mix(a.start, a.change, a.eased);
    }
};

namespace tween_detail {
template <class T, class Plugin>
class PluginDriver final : public ValueDriver {
public:
    PluginDriver(TweenGetter<T> getter, TweenSetter<T> setter, T end, Plugin plugin)
        : _getter(std::move(getter)), _setter(std::move(setter)), _end(std::move(end)), _plugin(std::move(plugin)) {}

    void Start(bool relative) override {
        T read = _getter ? _getter() : T{};
        if constexpr (requires { _plugin.StartValue(read); })
            _start = _plugin.StartValue(read);
        else
            _start = read;
        if (relative) {
            if constexpr (requires { _plugin.RelativeEnd(_start, _end); })
                _end = _plugin.RelativeEnd(_start, _end);
            else
                _end = _start + _end;
        }
        if constexpr (requires { _plugin.Change(_start, _end); })
            _change = _plugin.Change(_start, _end);
        else
            _change = _end - _start;
    }
    void Apply(const Progress& p) override {
        const PluginArgs<T> args{_start,   _change,   _end,      p.eased, p.overshootOrAmplitude,
                                 p.period, p.elapsed, p.duration};
        T value = _plugin.Evaluate(args);
        if (_setter) _setter(std::move(value));
    }

private:
    TweenGetter<T> _getter;
    TweenSetter<T> _setter;
    T _start{};
    T _change{};
    T _end;
    Plugin _plugin;
};
}  // namespace tween_detail

class Tweens final : public EngineService {
public:
    explicit Tweens(Engine& engine);
    ~Tweens() override;
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // The tween engine of the running engine, made on first use.
    static Tweens& Instance();

    // Tweens on the physics step advance in the early physics step, before the world moves what
    // they moved; the others in the tweening stage, after the services that move things, so
    // that a tween's write is the frame's last word.
    void Run(FrameStage stage) override;
    // What Update and the physics step do: every tween of `type` advances by `seconds`.
    void Advance(UpdateType type, float seconds);

    // A value through a getter (read once, at the start) and a setter, to `end` in `duration` seconds.
    static Tween To(TweenGetter<float> getter, TweenSetter<float> setter, float end, float duration);
    static Tween To(TweenGetter<Vector3> getter, TweenSetter<Vector3> setter, Vector3 end, float duration);
    static Tween To(TweenGetter<Color> getter, TweenSetter<Color> setter, Color end, float duration);
    // A custom value tween (see the top of this file).
    template <class T, class Plugin>
    requires TweenPlugin<Plugin, T>
    static Tween To(std::type_identity_t<TweenGetter<T>> getter, std::type_identity_t<TweenSetter<T>> setter,
                    const T& end, float duration, Plugin plugin);
    // A float written in place. The float must outlive the tween: give the tween the owning
    // object as its target so that the tween dies with it.
    static Tween To(float& value, float end, float duration);
    // A tween that changes nothing for `seconds`; for its callbacks.
    static Tween Delay(float seconds);
    // Runs `callback` after `delay` seconds (a Delay with an OnComplete).
    static Tween DelayedCall(float delay, TweenCallback callback);
    static engine::Sequence Sequence();

    // Kills every tween whose target is `target` (completing each first with `complete`);
    // returns how many. Tweens inside a sequence are left to their sequence: they end when it
    // ends, whichever target it has.
    static int Kill(const Object& target, bool complete = false);
    // Kills every tween; those inside a sequence end with their sequence.
    static int KillAll(bool complete = false);
    // Whether some tween with this target is active (waiting, delayed, playing or paused), those
    // inside a live sequence included: the target may still be animated even after Kill(target).
    static bool IsTweening(const Object& target);

    int ActiveCount() const;
    // Slots the pool holds, in use or free: its high-water mark.
    std::size_t SlotCount() const;

    // A tween whose value is written by a driver of type D made from `args` (for shortcuts).
    template <class D, class... Args>
    Tween MakeDriven(float duration, Args&&... args);

private:
    friend class Tween;
    friend class Sequence;
    static TweenPool* CurrentPool();
    Tween NewDriven(float duration, tween_detail::DriverBox*& box);

    Engine& _engine;
    std::unique_ptr<TweenPool> _pool;
};

template <class D, class... Args>
Tween Tweens::MakeDriven(float duration, Args&&... args) {
    tween_detail::DriverBox* box = nullptr;
    Tween tween = NewDriven(duration, box);
    box->Emplace<D>(std::forward<Args>(args)...);
    return tween;
}

template <class T, class Plugin>
requires TweenPlugin<Plugin, T> Tween Tweens::To(std::type_identity_t<TweenGetter<T>> getter,
                                                 std::type_identity_t<TweenSetter<T>> setter, const T& end,
                                                 float duration, Plugin plugin) {
    return Instance().MakeDriven<tween_detail::PluginDriver<T, Plugin>>(duration, std::move(getter), std::move(setter),
                                                                        end, std::move(plugin));
}

}  // namespace engine
