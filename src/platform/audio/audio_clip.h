#pragma once
// A sound asset as the engine knows it headless: a name and a length. Nothing is decoded; the
// length is what tells a non-looping source when it has finished.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AudioClip {
public:
    // No clip: a source holding it plays nothing.
    AudioClip() = default;
    // `lengthSeconds` is the clip's length at pitch 1; a negative or non-finite length is logged
    // and taken as 0 (a clip that ends at once).
    AudioClip(std::string name, float lengthSeconds);

    const std::string& name() const { return _name; }
    float length() const { return _length; }
    explicit operator bool() const { return !_name.empty(); }
    bool operator==(const AudioClip&) const = default;

    // The clips known to the running game, by name (a level registers its sound list). The
    // registry starts empty with every engine; registering a name again replaces its length.
    static void Register(const AudioClip& clip);
    static std::optional<AudioClip> Find(std::string_view name);

private:
    std::string _name;
    float _length = 0;
};

}  // namespace engine
