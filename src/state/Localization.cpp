// Loads the text tables from assets/Texts/Localization, picks the language, and remembers what it handed out.
#include "state/Localization.h"
#include "platform/content/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/TextLookup.h"
#include "platform/services/Locale.h"
#include "state/Data.h"
#include "state/DataListeners.h"
#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <unordered_map>

namespace {

// Resolves text keys in one of four languages, with a fall-back language behind them, and can
// switch texts already on screen to another language. Tables load on first use and live in the
// shared state g. Resolve records each text it finds together with its key and number; Retranslate
// searches those records to get from a shown text back to its key, and RetranslateScene does so
// for the labels in the world. Install publishes the scene refresh and the key lookup through
// Services.
struct Origin {
    std::string key;
    // The number put in place of "[n]", kept so the text can be rebuilt in another language; none
    // when the text was asked for without one.
    std::optional<long long> n;
};

struct Table {
    bool loaded = false;
    // The transparent comparator lets Lookup search with a string_view without building a string.
    std::map<std::string, std::string, std::less<>> texts;
    // Every string handed out in this language, with the key it came from.
    std::unordered_map<std::string, Origin> produced;
};

struct State {
    std::array<Table, 4> tables;
    // While set, wins over the desktop language.
    std::optional<Language> forced;
    std::optional<Language> desktop;  // read once a run: the environment does not change under us
    // What has been logged already, so that a text asked for again and again is logged once. The
    // number is the language, or 0 for a key the fall-back lacks too.
    std::set<std::pair<int, std::string>, std::less<>> reported;
} g;

Table& TableOf(Language language) {
    // Language values run from 1 to 4, so the table index is one less.
    Table& t = g.tables[static_cast<int>(language) - 1];
    if (t.loaded) return t;
    // Set before the file is read, so a missing or broken table is tried once and then stays empty
    // instead of being loaded again on each lookup.
    t.loaded = true;
    const std::string path = "Texts/Localization/" + std::string(Localization::Code(language));
    auto text = engine::Resources::LoadText(path);
    if (!text) return t;
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    // Also catches text that does not parse, since a discarded value is not an object.
    if (!j.is_object()) {
        engine::EventLog::Emit("error", {{"message", "text table " + path + " is not a JSON object"}});
        return t;
    }
    // Members that are not strings are passed over, so their keys count as missing.
    for (auto& [key, value] : j.items())
        if (value.is_string()) t.texts.emplace(key, value.get<std::string>());
    return t;
}

// The pointer leads into the loaded table and is good until Reset clears it.
const std::string* Lookup(std::string_view key, Language language) {
    Table& t = TableOf(language);
    auto it = t.texts.find(key);
    return it == t.texts.end() ? nullptr : &it->second;
}

std::string ReplaceN(std::string text, long long n) {
    const std::string number = std::to_string(n);
    // Replaces each "[n]" and goes on searching after the digits just inserted: "[n] of [n]" with
    // 12 becomes "12 of 12".
    for (size_t at = text.find("[n]"); at != std::string::npos; at = text.find("[n]", at + number.size()))
        text.replace(at, 3, number);
    return text;
}

std::string Resolve(std::string_view key, Language language, std::optional<long long> n) {
    const std::string* found = Lookup(key, language);
    if (!found && language != Localization::kFallback) {
        // emplace reports true only for a new pair, which limits the event to the first miss of
        // this key in this language.
        if (g.reported.emplace(static_cast<int>(language), std::string(key)).second)
            engine::EventLog::Emit("missing_text", {{"key", std::string(key)},
                                                    {"language", std::string(Localization::Code(language))}});
        found = Lookup(key, Localization::kFallback);
    }
    if (!found) {
        // A key with no English text is a mistake in the code; showing the key at least names it.
        if (g.reported.emplace(0, std::string(key)).second)
            engine::EventLog::Emit("error", {{"message", "no text for key '" + std::string(key) + "'"}});
        // Returned without a record in produced, so a label showing a bare key is not found by
        // Retranslate later.
        return std::string(key);
    }
    std::string out = n ? ReplaceN(*found, *n) : *found;
    // Recorded under the language asked for, even if the words came from the fall-back, because
    // that is the language the label was shown in. When two keys have the same text, try_emplace
    // keeps the first, and retranslation then follows that key.
    TableOf(language).produced.try_emplace(out, Origin{std::string(key), n});
    return out;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values, which bytes above 127 would be where char is
    // signed; hence the cast.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

const std::vector<Language>& Localization::All() {
    static const std::vector<Language> all{Language::English, Language::Japanese, Language::ChineseSimplified,
                                           Language::ChineseTraditional};
    return all;
}

std::string_view Localization::Code(Language language) {
    switch (language) {
        case Language::English: return "en";
        case Language::Japanese: return "ja";
        case Language::ChineseSimplified: return "zh-Hans";
        case Language::ChineseTraditional: return "zh-Hant";
    }
    return "en";
}

std::optional<Language> Localization::FromCode(std::string_view code) {
    for (Language l : All())
        if (Code(l) == code) return l;
    return std::nullopt;
}

std::optional<Language> Localization::FromLocaleTag(std::string_view tag) {
    // "ja_JP.UTF-8@euro" -> "ja-jp"; BCP-47 and POSIX spellings then read alike.
    std::string t = Lower(tag.substr(0, tag.find_first_of(".@")));
    std::replace(t.begin(), t.end(), '_', '-');
    std::string lang = t.substr(0, t.find('-'));
    if (lang == "en") return Language::English;
    if (lang == "ja") return Language::Japanese;
    if (lang != "zh") return std::nullopt;
    // Compares whole subtags after the first hyphen. In "zh-hant-hk" the first hyphen is at 2 and
    // the next at 7, so the four characters from 3, "hant", are compared, then "hk".
    auto has = [&t](std::string_view part) {
        for (size_t at = t.find('-'); at != std::string::npos; at = t.find('-', at + 1)) {
            size_t end = t.find('-', at + 1);
            if (t.compare(at + 1, (end == std::string::npos ? t.size() : end) - at - 1, part) == 0) return true;
        }
        return false;
    };
    // A script named outright wins; otherwise the regions that write traditional characters.
    if (has("hant")) return Language::ChineseTraditional;
    // Checked before the regions, so "zh-Hans-HK" is simplified although HK alone would make it
    // traditional.
    if (has("hans")) return Language::ChineseSimplified;
    if (has("tw") || has("hk") || has("mo")) return Language::ChineseTraditional;
    // Plain "zh" and the remaining regions, such as "zh-CN", end here.
    return Language::ChineseSimplified;
}

Language Localization::FromPreferred(const std::vector<std::string>& tags) {
    // Order decides: the first tag that maps to a supported language wins, so "fr-FR" followed by
    // "ja-JP" gives Japanese.
    for (const std::string& tag : tags)
        if (auto l = FromLocaleTag(tag)) return *l;
    return kFallback;
}

Language Localization::DeviceLanguage() {
    // Leaves the cached desktop value alone, so clearing the forced language brings the desktop
    // one back.
    if (g.forced) return *g.forced;
    if (!g.desktop) g.desktop = FromPreferred(engine::Locale::Preferred());
    return *g.desktop;
}

void Localization::ForceDeviceLanguage(std::optional<Language> language) { g.forced = language; }

Language Localization::EffectiveFor(int storedOverride, Language device) {
    // A stored value outside 1 to 4, such as 0, means "follow the device"; the range is checked
    // before the cast so that no invalid Language arises.
    return storedOverride >= 1 && storedOverride <= 4 ? static_cast<Language>(storedOverride) : device;
}

// Worked out again on each call, so a changed setting takes effect with the next text.
Language Localization::Effective() { return EffectiveFor(Data::SetSystemLanguage(), DeviceLanguage()); }

std::string Localization::Text(std::string_view key) { return Resolve(key, Effective(), std::nullopt); }
std::string Localization::Text(std::string_view key, Language language) { return Resolve(key, language, std::nullopt); }
std::string Localization::Text(std::string_view key, long long n) { return Resolve(key, Effective(), n); }

bool Localization::Has(std::string_view key, Language language) { return Lookup(key, language) != nullptr; }

std::vector<std::string> Localization::Keys(Language language) {
    std::vector<std::string> keys;
    // Lists this language's own table only, in sorted order; keys that would come from the
    // fall-back are not included.
    for (auto& [k, v] : TableOf(language).texts) keys.push_back(k);
    return keys;
}

bool Localization::WasProduced(std::string_view shown, Language language) {
    return TableOf(language).produced.count(std::string(shown)) > 0;
}

std::optional<std::string> Localization::Retranslate(std::string_view shown) {
    const Language now = Effective();
    // The match is on the whole shown text, so one joined from several pieces is not found. If
    // more than one language produced the same text, the first in All() order supplies the key.
    for (Language l : All()) {
        // A text produced only in the current language needs no change and ends in the empty
        // result.
        if (l == now) continue;
        auto& produced = TableOf(l).produced;
        auto it = produced.find(std::string(shown));
        if (it == produced.end()) continue;
        Origin o = it->second;  // copied: Resolve may grow the map this points into
        // Resolve records the new text under the current language, which lets the label be
        // translated again at the next switch.
        return Resolve(o.key, now, o.n);
    }
    return std::nullopt;
}

namespace {
class SceneRefresh final : public LocalizationRefresh {
public:
    void RefreshLocalization() override {
        // The new language must already be in effect here, because both the labels and the event
        // take it from Effective().
        int n = Localization::RetranslateScene();
        engine::EventLog::Emit("language_changed", {{"language", std::string(Localization::Code(Localization::Effective()))},
                                                    {"labels", n}});
    }
};
SceneRefresh g_refresh;

class EngineTexts final : public engine::ui::TextLookup {
public:
    // Goes through Text, so labels the engine fills are recorded like the others and can be
    // retranslated.
    std::string Lookup(std::string_view key) override { return Localization::Text(key); }
};
EngineTexts g_engineTexts;
}  // namespace

void Localization::Install() {
    // Both bound objects are statics of this file, so the pointers handed over last as long as the
    // program runs.
    engine::Services::Bind<LocalizationRefresh>(&g_refresh, engine::Services::Scope::App);
    engine::Services::Bind<engine::ui::TextLookup>(&g_engineTexts, engine::Services::Scope::App);
}

int Localization::RetranslateScene() {
    int changed = 0;
    for (engine::GameObject* go : engine::World::Objects())
        for (auto* t : go->GetComponents<engine::ui::Text>())
            if (auto now = Retranslate(t->text)) {
                t->text = *now;
                ++changed;
            }
    return changed;
}

// Drops the records along with the tables, so labels already on screen can no longer be traced to
// their keys. The forced language and the list of logged keys go as well.
void Localization::Reset() { g = State{}; }
