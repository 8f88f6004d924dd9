// Compares the labels on screen with what the localisation handed out, and reports the strays.
#include "state/TextAudit.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/UISystem.h"
#include "state/Localization.h"
#include <cctype>
#include <set>
#include <string>

namespace {

std::set<std::string> g_reported;

bool IsLetter(unsigned int cp) {
    if (cp < 0x80) return std::isalpha(static_cast<int>(cp)) != 0;
    // Latin with accents, Greek, Cyrillic, and everything from the CJK punctuation block up (kana,
    // ideographs, Hangul, full-width forms); the symbols in between (x signs, arrows, stars) are not words.
    return (cp >= 0xC0 && cp <= 0x52F && cp != 0xD7 && cp != 0xF7) || cp >= 0x3040;
}

}  // namespace

bool TextAudit::NeedsTable(std::string_view text) {
    const char* p = text.data();
    const char* end = p + text.size();
    unsigned int prev = 0;
    while (p < end) {
        unsigned int cp = engine::ui::Fonts::NextCodepoint(p, end);
        if (IsLetter(cp)) {
            const char* q = p;
            unsigned int next = q < end ? engine::ui::Fonts::NextCodepoint(q, end) : 0;
            const bool multiplier = (cp == 'x' || cp == 'X') && !IsLetter(prev) && !IsLetter(next);
            if (!multiplier) return true;
        }
        prev = cp;
    }
    return false;
}

int TextAudit::CheckShown() {
    const Language now = Localization::Effective();
    int found = 0;
    for (const auto& shown : engine::ui::UISystem::ShownTexts()) {
        if (!NeedsTable(shown.text) || Localization::WasProduced(shown.text, now)) continue;
        ++found;
        if (g_reported.insert(shown.text).second)
            engine::EventLog::Emit("untranslated_text", {{"element", shown.element},
                                                         {"text", shown.text},
                                                         {"language", std::string(Localization::Code(now))}});
    }
    return found;
}

void TextAudit::Install() {
    g_reported.clear();
    // Every sixth frame: a popup shows for far longer than that, and a full check each frame would
    // cost headless runs a layout they otherwise skip.
    engine::Engine::Hooks().ui.push_back([] {
        if (engine::Time::frameCount % 6 == 0) CheckShown();
    });
}
