// The player's language and the per-language text tables every shown text is looked up in.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The values are the stored override's ("SetSystemLanguage" 1..4).
enum class Language { English = 1, Japanese = 2, ChineseSimplified = 3, ChineseTraditional = 4 };

class Localization {
public:
    static constexpr Language kFallback = Language::English;
    static const std::vector<Language>& All();

    // "en", "ja", "zh-Hans", "zh-Hant": the command line's spelling and the table's file name.
    static std::string_view Code(Language language);
    static std::optional<Language> FromCode(std::string_view code);
    // A desktop or BCP-47 tag ("ja_JP.UTF-8", "zh-TW", "zh_Hant_HK") to one of ours; nullopt for others.
    static std::optional<Language> FromLocaleTag(std::string_view tag);
    // The first of the tags we support, else English.
    static Language FromPreferred(const std::vector<std::string>& tags);

    // The device language: the run's forced one (--language) if set, else the desktop's preference.
    static Language DeviceLanguage();
    static void ForceDeviceLanguage(std::optional<Language> language);
    // The stored override (1..4) where set, else the device language.
    static Language Effective();
    static Language EffectiveFor(int storedOverride, Language device);

    // The text of a key in the effective language. A key the language lacks gives the English text
    // (logged once as "missing_text"); a key English lacks too gives the key itself and an error.
    static std::string Text(std::string_view key);
    static std::string Text(std::string_view key, Language language);
    // Same, with every "[n]" replaced by n.
    static std::string Text(std::string_view key, long long n);
    static bool Has(std::string_view key, Language language);
    // The keys of a language's table, sorted (for the table checks).
    static std::vector<std::string> Keys(Language language);

    // True when this exact string was handed out for that language (a shown text that was not came
    // from somewhere other than the tables).
    static bool WasProduced(std::string_view shown, Language language);
    // The same text in the effective language, when `shown` was handed out for another; nullopt otherwise.
    static std::optional<std::string> Retranslate(std::string_view shown);

    // Binds the live refresh: a changed language override rewrites every label built from a table.
    static void Install();
    // Rewrites the labels of the scene that show a table's text in another language; returns how many.
    static int RetranslateScene();

    // Drops the loaded tables and the run's forced language (a new assets root, tests).
    static void Reset();
};

// Shorthands for the call sites that build screens.
inline std::string Tr(std::string_view key) { return Localization::Text(key); }
inline std::string Tr(std::string_view key, long long n) { return Localization::Text(key, n); }
