#pragma once
// Rich-text labels. The text may hold tags in angle brackets: inline sprites ("<sprite=0>"),
// styles ("<b>", "</b>", "<color=#FF0000>"), sizes. The text is kept as given, for a front end to
// lay out; plainText() gives the readable characters alone.

#include <string>
#include <string_view>
#include <utility>

#include "platform/ui/graphic.h"

namespace engine {

class TextLabel final : public Graphic {
public:
    float fontSize = 36;  // pixels
    // With rich text off, angle brackets are ordinary characters.
    bool richText = true;

    const std::string& text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    // The text without its tags. A '<' that does not open a tag (for example "a < b", or one
    // never closed) stays as it is.
    std::string plainText() const;

    // The same rule, for any text.
    static std::string StripTags(std::string_view text);
    // Where the tag that opens at `open` (a '<') closes: the index of its '>', or npos when no
    // tag opens there. For a front end that walks a text's runs without copying it.
    static std::size_t TagEnd(std::string_view text, std::size_t open);

private:
    std::string _text;
};

}  // namespace engine
