// The language rule, the tables' completeness, the English fallback and the check of shown texts.
#include "StateTestSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Factory.h"
#include "state/Localization.h"
#include "state/TextAudit.h"
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace {

// Checks how a shown text is chosen: a locale tag maps to a language, a stored override can
// replace it, and the key is then looked up in that language's table with English behind it.
// Language, tables and asset root are shared state, so the fixture resets them around each test.
// It also listens to the engine's events and keeps them in a list, which is how the tests count
// missing texts, errors and strays. Some tests swap in a small asset folder, others build a canvas
// and check the labels on it.
struct Logged {
    std::string event;
    nlohmann::json fields;
};

// The listener is a plain function, so the list to fill arrives through the user pointer. The
// event name comes as a view and is copied into a string that outlives the call.
void Record(std::string_view e, const nlohmann::json& f, void* user) {
    static_cast<std::vector<Logged>*>(user)->push_back({std::string(e), f});
}

class LocalizationTest : public StateTest {
protected:
    // The base comes first because it sets the asset root and empties the store. English is forced
    // so that results do not depend on the locale of the machine, and the listener goes in last so
    // that the list starts without events from the set-up.
    void SetUp() override {
        StateTest::SetUp();
        Localization::Reset();
        Localization::ForceDeviceLanguage(Language::English);
        engine::EventLog::SetListener(Record, &events);
    }
    // The listener goes first because it points at a member of this fixture. The root returns to
    // the test assets before the temporary folder is deleted, so it does not keep naming a folder
    // that is gone.
    void TearDown() override {
        engine::EventLog::SetListener(nullptr, nullptr);
        Localization::Reset();
        engine::Resources::SetRoot(QV_TEST_ASSETS);
        if (!dir.empty()) std::filesystem::remove_all(dir);
        StateTest::TearDown();
    }
    int Count(const std::string& name) const {
        return int(std::count_if(events.begin(), events.end(), [&](const Logged& l) { return l.event == name; }));
    }
    // A small assets folder whose tables lack keys on purpose.
    void UseTables(const std::map<std::string, nlohmann::json>& tables) {
        // The process id keeps test runs that share the temp directory from writing into each
        // other's tables.
        dir = std::filesystem::temp_directory_path() / ("qv-l10n-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Texts/Localization");
        // The stream is a temporary, closed at the end of the statement, so each table is complete
        // on disk before anything loads it.
        for (auto& [code, j] : tables) std::ofstream(dir / "Texts/Localization" / (code + ".json")) << j.dump();
        // The root has to move before Reset, so that the next lookup loads from this folder and
        // not from the shipped tables.
        engine::Resources::SetRoot(dir);
        Localization::Reset();
        Localization::ForceDeviceLanguage(Language::English);
    }
    std::vector<Logged> events;
    std::filesystem::path dir;
};

// For Chinese a script in the tag beats the region: zh_Hant_CN is Traditional in spite of CN.
// Without a script, TW, HK and MO give Traditional, while CN, SG or no region give Simplified.
// Case, the separator and the encoding suffix make no difference, and "jav" shows that the
// language part must match whole, not by its first two letters.
TEST_F(LocalizationTest, DesktopTagsMapToOurFourLanguagesOrNone) {
    struct Case {
        const char* tag;
        std::optional<Language> want;
    } cases[] = {
        {"en_US.UTF-8", Language::English},      {"en", Language::English},
        {"ja_JP.UTF-8", Language::Japanese},     {"ja", Language::Japanese},
        {"zh_CN.UTF-8", Language::ChineseSimplified}, {"zh_SG", Language::ChineseSimplified},
        {"zh", Language::ChineseSimplified},     {"zh-Hans-HK", Language::ChineseSimplified},
        {"zh_TW.UTF-8", Language::ChineseTraditional}, {"zh_HK", Language::ChineseTraditional},
        {"zh-MO", Language::ChineseTraditional}, {"zh-Hant", Language::ChineseTraditional},
        {"zh_Hant_CN", Language::ChineseTraditional}, {"ZH-tw", Language::ChineseTraditional},
        {"fr_FR.UTF-8", std::nullopt},           {"de", std::nullopt},
        {"jav", std::nullopt},                   {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Localization::FromLocaleTag(c.tag), c.want) << c.tag;
}

// The order of the list decides: fr_FR is passed over, and ja_JP wins although zh_TW is supported
// too.
TEST_F(LocalizationTest, TheFirstSupportedPreferenceWinsAndEnglishIsTheFallback) {
    EXPECT_EQ(Localization::FromPreferred({"fr_FR", "ja_JP", "zh_TW"}), Language::Japanese);
    EXPECT_EQ(Localization::FromPreferred({"fr_FR", "de_DE"}), Language::English);
    EXPECT_EQ(Localization::FromPreferred({}), Language::English);
}

// The stored numbers 1 to 4 stand for English, Japanese, Simplified and Traditional Chinese. Zero
// and numbers outside that range, here 5 and -1, leave the device language in force.
TEST_F(LocalizationTest, TheStoredOverrideWinsOnlyForOneToFour) {
    struct Case {
        int stored;
        Language device, want;
    } cases[] = {
        {0, Language::Japanese, Language::Japanese},
        {1, Language::Japanese, Language::English},
        {2, Language::English, Language::Japanese},
        {3, Language::English, Language::ChineseSimplified},
        {4, Language::English, Language::ChineseTraditional},
        {5, Language::ChineseTraditional, Language::ChineseTraditional},
        {-1, Language::English, Language::English},
    };
    for (const Case& c : cases) EXPECT_EQ(Localization::EffectiveFor(c.stored, c.device), c.want) << c.stored;
    // Through the store, as the debug panel sets it.
    Data::StoredSystemLanguage(2);
    EXPECT_EQ(Localization::Effective(), Language::Japanese);
    EXPECT_EQ(Tr("menu.start"), Localization::Text("menu.start", Language::Japanese));
}

// Every key of every shipped table is in every language, with text, and with the same "[n]" places.
TEST_F(LocalizationTest, EveryShippedLanguageHasEveryKey) {
    const auto english = Localization::Keys(Language::English);
    // Without this an empty English table would let the loops below pass with nothing checked.
    ASSERT_GT(english.size(), 50u);
    // Counts the places where a number goes in, so "[n] left of [n]" gives 2. Going on from at + 1
    // is enough because "[n]" cannot overlap itself.
    auto placeholders = [](const std::string& s) {
        size_t n = 0;
        for (size_t at = s.find("[n]"); at != std::string::npos; at = s.find("[n]", at + 1)) ++n;
        return n;
    };
    for (Language l : Localization::All()) {
        const auto keys = Localization::Keys(l);
        for (const auto& k : english) {
            ASSERT_TRUE(Localization::Has(k, l)) << Localization::Code(l) << " lacks " << k;
            const std::string text = Localization::Text(k, l);
            EXPECT_FALSE(text.empty()) << Localization::Code(l) << " " << k;
            EXPECT_EQ(placeholders(text), placeholders(Localization::Text(k, Language::English)))
                << Localization::Code(l) << " " << k;
        }
        // The reverse direction: a key that exists only in a translation fails here, so the key
        // sets must be equal and not merely cover English.
        for (const auto& k : keys) EXPECT_TRUE(Localization::Has(k, Language::English)) << k << " is not in English";
    }
    EXPECT_EQ(Count("missing_text"), 0);
    // The nine message keys the other screens read by name.
    for (const char* k : {"challengeClearMessage", "challengeReleasedTitle", "resetUpgradeMessage", "textButtonReset",
                          "textButtonCancel", "bonusStageMessage", "endlessModeReleasedTitle", "endlessModeExit",
                          "endlessModeFree"})
        EXPECT_TRUE(Localization::Has(k, Language::English)) << k;
}

// With override 2 the language is Japanese, whose table has "hello" but not "count". Both calls
// for "count" fall back to the English text and fill both places, yet only the first leaves a
// missing_text event.
TEST_F(LocalizationTest, AMissingKeyShowsEnglishAndIsLoggedOnce) {
    UseTables({{"en", {{"hello", "Hello"}, {"count", "[n] left of [n]"}}}, {"ja", {{"hello", "こんにちは"}}}});
    Data::StoredSystemLanguage(2);
    EXPECT_EQ(Tr("hello"), "こんにちは");
    EXPECT_EQ(Tr("count", 3), "3 left of 3");
    EXPECT_EQ(Tr("count", 12), "12 left of 12");
    EXPECT_EQ(Count("missing_text"), 1);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().fields["key"], "count");
    EXPECT_EQ(events.back().fields["language"], "ja");
    // No table for a language at all: every key falls back, never an empty label.
    Data::StoredSystemLanguage(4);
    EXPECT_EQ(Tr("hello"), "Hello");
    // A key no table has names itself and is an error, once.
    EXPECT_EQ(Tr("nowhere"), "nowhere");
    Tr("nowhere");
    EXPECT_EQ(Count("error"), 2);  // the missing zh-Hant file, and the key
}

// A key that is present with an empty text is not a missing key: it neither falls back to English
// nor logs anything.
TEST_F(LocalizationTest, AnEmptyTextIsShownEmpty) {
    UseTables({{"en", {{"blank", ""}, {"hello", "Hello"}}}, {"ja", {{"blank", ""}, {"hello", "やあ"}}}});
    Data::StoredSystemLanguage(2);
    EXPECT_EQ(Tr("blank"), "");
    EXPECT_EQ(Count("missing_text"), 0);
}

// Labels already on the canvas follow a change of the stored setting, and one made with a number
// keeps it: "LEAGUE 3" becomes "聯賽 3" and comes back. The label "42" matches no table text and
// stays as it is.
TEST_F(LocalizationTest, ChangingTheOverrideRewritesTheLabelsOfTheScene) {
    engine::Engine::Reset();
    Localization::Install();
    auto* canvas = engine::ui::MakeCanvas("UICanvas");
    auto* start = engine::ui::MakeText(canvas, "label", Tr("menu.start"), engine::ui::TextRole::Button,
                                       engine::ui::Placing::At({0.5f, 0.5f}, {0, 0}, {400, 100}));
    auto* league = engine::ui::MakeText(canvas, "league", Tr("bracket.league", 3), engine::ui::TextRole::Button,
                                        engine::ui::Placing::At({0.5f, 0.5f}, {0, 200}, {400, 100}));
    auto* other = engine::ui::MakeText(canvas, "typed", "42", engine::ui::TextRole::Button,
                                       engine::ui::Placing::At({0.5f, 0.5f}, {0, 400}, {400, 100}));
    Data::StoredSystemLanguage(4);
    EXPECT_EQ(start->text, Localization::Text("menu.start", Language::ChineseTraditional));
    EXPECT_EQ(league->text, "聯賽 3");
    EXPECT_EQ(other->text, "42");
    // Zero removes the override, so the labels return to the device language, which SetUp forced
    // to English.
    Data::StoredSystemLanguage(0);
    EXPECT_EQ(start->text, "START");
    EXPECT_EQ(league->text, "LEAGUE 3");
    engine::Engine::Reset();
}

// Letters of any script make a text count as words, digits and signs do not. A lone x is taken as
// a multiplication sign, so "x3" and "1x" pass without a table, while "xx" and "x2 COINS" need
// one.
TEST_F(LocalizationTest, OnlyWordsNeedATable) {
    struct Case {
        const char* text;
        bool words;
    } cases[] = {
        {"START", true},  {"x3", false},    {"x", false},      {"+120", false}, {"0:20", false},
        {"3 / 5", false}, {"Max", true},    {"x2 COINS", true}, {"スタート", true}, {"开始", true},
        {"Café", true},   {"★ 3", false},   {"", false},       {"1x", false},   {"xx", true},
    };
    for (const Case& c : cases) EXPECT_EQ(TextAudit::NeedsTable(c.text), c.words) << c.text;
}

// Of the three labels only "PRESS ME" is a stray: the first text comes from the English table, and
// "+50" has no words in it.
TEST_F(LocalizationTest, TheAuditReportsShownWordsThatBypassedTheTables) {
    engine::Engine::Reset();
    auto* canvas = engine::ui::MakeCanvas("UICanvas");
    auto place = [](float y) { return engine::ui::Placing::At({0.5f, 0.5f}, {0, y}, {400, 100}); };
    engine::ui::MakeText(canvas, "fromTable", Tr("menu.start"), engine::ui::TextRole::Button, place(0));
    engine::ui::MakeText(canvas, "number", "+50", engine::ui::TextRole::Button, place(200));
    engine::ui::MakeText(canvas, "typed", "PRESS ME", engine::ui::TextRole::Button, place(400));
    EXPECT_EQ(TextAudit::CheckShown(), 1);
    ASSERT_EQ(Count("untranslated_text"), 1);
    EXPECT_EQ(events.back().fields["element"], "typed");
    // An English text left on screen after the player chose Japanese is a stray too.
    Localization::ForceDeviceLanguage(Language::Japanese);
    // The audit compares with the language in force now. "PRESS ME" counts again, and the label
    // made from the English table has become the second stray.
    EXPECT_EQ(TextAudit::CheckShown(), 2);
    engine::Engine::Reset();
}

}  // namespace
