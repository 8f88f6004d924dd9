// Every character of every language table is drawn from a real glyph of the merged Latin and CJK atlas, never a box.
#include "UiFixture.h"
#include "common/FreshRun.h"
#include "platform/ui/Factory.h"
#include "platform/ui/Fonts.h"
#include "state/Localization.h"
#include <imgui.h>

using TableGlyphsTest = UiFixture;

TEST_F(TableGlyphsTest, EveryTableCharacterHasAGlyph) {
    FreshRun(QV_TEST_ASSETS);
    UiFixture::SetUp();
    auto* canvas = engine::ui::MakeCanvas("Glyphs");
    std::vector<std::pair<std::string, std::string>> texts;  // (language key, text)
    for (Language l : Localization::All())
        for (const std::string& k : Localization::Keys(l)) {
            std::string t = Localization::Text(k, l);
            texts.push_back({std::string(Localization::Code(l)) + " " + k, t});
            engine::ui::MakeText(canvas, k, t, engine::ui::TextRole::Body, engine::ui::Placing::At({0.5f, 0.5f}, {0, 0}, {900, 100}));
        }
    engine::ui::UISystem::SetDrawHeadless(true);
    Frame(2);  // the frame collects every code point shown and rebuilds the atlas with them
    engine::ui::UISystem::SetDrawHeadless(false);
    for (bool bold : {false, true}) {
        ImFont* font = engine::ui::Fonts::Get(bold);
        ASSERT_NE(font, nullptr);
        for (const auto& [where, text] : texts) {
            const char* p = text.data();
            const char* end = p + text.size();
            while (p < end) {
                unsigned int cp = engine::ui::Fonts::NextCodepoint(p, end);
                if (cp == ' ' || cp == '\n') continue;
                EXPECT_LE(cp, 0xFFFFu) << where << ": U+" << std::hex << cp << " is past what the atlas can bake";
                EXPECT_NE(font->FindGlyphNoFallback(static_cast<ImWchar>(cp)), nullptr)
                    << where << ": no glyph for U+" << std::hex << cp << (bold ? " (bold)" : "");
            }
        }
    }
    FreshRun(QV_TEST_ASSETS);
}
