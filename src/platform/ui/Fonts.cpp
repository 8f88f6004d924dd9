// Loads the font files once and rebuilds the atlas with Latin plus every glyph the texts asked for.
#include "platform/ui/Fonts.h"
#include "platform/core/Log.h"
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace engine::ui {
namespace {

const char* const kRegularPaths[] = {
    "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf",
    "/usr/share/fonts/truetype/roboto/unhinted/Roboto-Regular.ttf",
};
const char* const kBoldPaths[] = {
    "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf",
    "/usr/share/fonts/truetype/roboto/unhinted/Roboto-Bold.ttf",
};
const char* const kCjkPaths[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
};

struct FontFile {
    std::vector<unsigned char> bytes;
    bool tried = false;
};

FontFile g_regular, g_bold, g_cjk;
std::set<unsigned int> g_wanted;  // beyond the default Latin ranges
std::set<unsigned int> g_baked;
bool g_dirty = true;
ImFont* g_fontRegular = nullptr;
ImFont* g_fontBold = nullptr;
std::vector<ImWchar> g_ranges;  // must outlive the atlas build that points at it

template <size_t N>
void Load(FontFile& f, const char* const (&paths)[N]) {
    if (f.tried) return;
    f.tried = true;
    for (const char* p : paths) {
        // One read of the whole file: the CJK font is several megabytes and sits on the start-up path.
        std::ifstream in(p, std::ios::binary | std::ios::ate);
        if (!in) continue;
        std::streamsize size = in.tellg();
        if (size <= 0) continue;
        f.bytes.resize(static_cast<size_t>(size));
        in.seekg(0);
        if (!in.read(reinterpret_cast<char*>(f.bytes.data()), size)) f.bytes.clear();
        if (!f.bytes.empty()) return;
    }
    LogError(std::string("UI font not found: ") + paths[0]);
}

ImFont* AddFace(ImFontAtlas* atlas, FontFile& latin) {
    ImFontConfig cfg;
    cfg.FontDataOwnedByAtlas = false;  // the bytes are kept here and reused on every rebuild
    cfg.OversampleH = 1;               // glyphs are drawn scaled anyway; keeps the atlas small
    cfg.OversampleV = 1;
    ImFont* font = nullptr;
    if (!latin.bytes.empty())
        font = atlas->AddFontFromMemoryTTF(latin.bytes.data(), int(latin.bytes.size()), Fonts::kBakedSize, &cfg,
                                           g_ranges.data());
    else
        font = atlas->AddFontDefault();
    if (!g_cjk.bytes.empty()) {
        ImFontConfig merge = cfg;
        merge.MergeMode = true;  // fills in only what the Latin face lacks
        merge.FontNo = 0;
        atlas->AddFontFromMemoryTTF(g_cjk.bytes.data(), int(g_cjk.bytes.size()), Fonts::kBakedSize, &merge,
                                    g_ranges.data());
    }
    return font;
}

}  // namespace

unsigned int Fonts::NextCodepoint(const char*& p, const char* end) {
    auto c = static_cast<unsigned char>(*p++);
    if (c < 0x80) return c;
    int extra = (c >= 0xF0) ? 3 : (c >= 0xE0) ? 2 : (c >= 0xC0) ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    unsigned int cp = c & (0x3Fu >> extra);
    for (int i = 0; i < extra; ++i) {
        if (p >= end || (static_cast<unsigned char>(*p) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(*p++) & 0x3F);
    }
    return cp;
}

void Fonts::Collect(std::string_view utf8) {
    const char* p = utf8.data();
    const char* end = p + utf8.size();
    while (p < end) {
        unsigned int cp = NextCodepoint(p, end);
        // ImWchar is 16-bit here; code points past the BMP cannot be baked and are drawn as '?'.
        if (cp < 0x100 || cp > 0xFFFF || g_wanted.count(cp)) continue;
        g_wanted.insert(cp);
        g_dirty = true;
    }
}

bool Fonts::NeedsRebuild() { return g_dirty || !g_fontRegular; }

void Fonts::Rebuild() {
    Load(g_regular, kRegularPaths);
    Load(g_bold, kBoldPaths);
    Load(g_cjk, kCjkPaths);

    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    atlas->Clear();
    ImFontGlyphRangesBuilder builder;
    builder.AddRanges(atlas->GetGlyphRangesDefault());
    builder.AddChar(0x2026);  // ellipsis, for shortened labels
    for (unsigned int cp : g_wanted) builder.AddChar(static_cast<ImWchar>(cp));
    ImVector<ImWchar> ranges;
    builder.BuildRanges(&ranges);
    g_ranges.assign(ranges.begin(), ranges.end());

    g_fontRegular = AddFace(atlas, g_regular);
    g_fontBold = AddFace(atlas, g_bold);
    atlas->Build();
    g_baked = g_wanted;
    g_dirty = false;
}

ImFont* Fonts::Get(bool bold) { return bold ? g_fontBold : g_fontRegular; }

bool Fonts::HasGlyph(unsigned int cp) { return cp < 0x100 || g_baked.count(cp) > 0; }

void Fonts::Forget() {
    g_fontRegular = g_fontBold = nullptr;
    g_dirty = true;
}

}  // namespace engine::ui
