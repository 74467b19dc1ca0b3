#include "platform/ui/text_label.h"

#include <cctype>

namespace engine {

// A tag opens with '<', an optional '/', then a letter or '#', and ends at the next '>' with no
// '<' or line break before it.
std::size_t TextLabel::TagEnd(std::string_view text, std::size_t open) {
    std::size_t i = open + 1;
    if (i < text.size() && text[i] == '/') ++i;
    if (i >= text.size()) return std::string_view::npos;
    const unsigned char first = static_cast<unsigned char>(text[i]);
    if (!std::isalpha(first) && first != '#') return std::string_view::npos;
    for (; i < text.size(); ++i) {
        if (text[i] == '>') return i;
        if (text[i] == '<' || text[i] == '\n') return std::string_view::npos;
    }
    return std::string_view::npos;
}

std::string TextLabel::StripTags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            const std::size_t end = TagEnd(text, i);
            if (end != std::string_view::npos) {
                i = end;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

std::string TextLabel::plainText() const { return richText ? StripTags(_text) : _text; }

}  // namespace engine
