// The UI font atlas: Roboto regular and bold with WenQuanYi Micro Hei merged in for CJK.
#pragma once
#include <imgui.h>
#include <string_view>

namespace engine::ui {

class Fonts {
public:
    // Glyphs are baked at this pixel size and scaled when drawn.
    static constexpr float kBakedSize = 72.0f;

    // Remembers the code points of a text that the atlas lacks; they are added at the next Rebuild.
    static void Collect(std::string_view utf8);
    static bool NeedsRebuild();
    // Rebuilds the current ImGui context's atlas (CPU side; the caller re-uploads the texture).
    static void Rebuild();
    // A font of the last build; never null once Rebuild ran.
    static ImFont* Get(bool bold);
    static bool HasGlyph(unsigned int codepoint);
    // Forgets the atlas (the ImGui context is going away).
    static void Forget();

    // Decodes one UTF-8 code point from [p, end); advances p; invalid bytes become U+FFFD.
    static unsigned int NextCodepoint(const char*& p, const char* end);
};

}  // namespace engine::ui
