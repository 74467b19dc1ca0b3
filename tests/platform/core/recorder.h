/*
 * Turns component hooks into strings such as "Keeper.Awake", so that a test can compare the order
 * of calls across several objects with one expected list. Each hook goes through Note, which
 * appends to the journal that recorders share.
 */
#pragma once
// A component that writes every hook it receives into a shared journal.

#include <string>
#include <vector>

#include "platform/core/engine.h"

struct Journal {
    std::vector<std::string> lines;
    void Clear() { lines.clear(); }
};

class Recorder : public engine::Component {
public:
    // The journal is not owned and must outlive the component. Without one, the update counters
    // still work and nothing is written.
    explicit Recorder(Journal* journal = nullptr, std::string label = "")
        : _journal(journal), _label(std::move(label)) {}
    int updates = 0, fixedUpdates = 0, lateUpdates = 0;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        Note("Update");
    }
    void FixedUpdate() override {
        ++fixedUpdates;
        Note("FixedUpdate");
    }
    void LateUpdate() override {
        ++lateUpdates;
        Note("LateUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }

private:
    void Note(const char* hook) {
        // An empty label falls back to the object's name, read anew at each hook, so renaming the
        // object changes its later lines.
        if (_journal) _journal->lines.push_back((_label.empty() ? gameObject().name : _label) + "." + hook);
    }
    Journal* _journal;
    std::string _label;
};
