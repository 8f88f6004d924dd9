// The template's own settings holder (addressed by DataType) and its static values.
#pragma once
#include "state/DeclaredDefault.h"
#include "state/Records.h"
#include <stdexcept>
#include <string>

namespace engine { class Component; }

namespace HyperCasualTemplate {

class Data {
public:
    enum class DataType { IsSoundOn = 0, IsVibrationOn = 1, CurrentLanguage = 2, GdprAnalyticsSupport = 3, GdprAdvertising = 4, GdprCheckState = 5 };

    static const char* Name(DataType t);  // also the store key
    // The member's declaration; nullptr for a member that has none.
    static const ThirdParty::DefaultValueAttribute* Declaration(DataType t);

    // Reads the store the way the member's declared default says, then converts to T. A member
    // without a default of a supported kind throws "The type of the default is an unsupported type.".
    template <class T> static T GetValue(DataType t) { return ThirdParty::ConvertTo<T>(ReadStored(t)); }
    // Writes by the value's own kind; other kinds throw "The type of the value is an unsupported type.".
    template <class T> static void SetValue(DataType t, const T& value) {
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, std::int64_t> ||
                      std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, std::string>)
            Write(t, ThirdParty::DeclaredValue(value));
        else if constexpr (std::is_convertible_v<T, std::string>)
            Write(t, ThirdParty::DeclaredValue(std::string(value)));
        else
            throw std::invalid_argument("The type of the value is an unsupported type.");
    }
    static void Write(DataType t, const ThirdParty::DeclaredValue& value);

    static bool IsSoundOn() { return GetValue<bool>(DataType::IsSoundOn); }
    static void IsSoundOn(bool v) { SetValue(DataType::IsSoundOn, v); }
    static bool IsVibrationOn() { return GetValue<bool>(DataType::IsVibrationOn); }
    static void IsVibrationOn(bool v) { SetValue(DataType::IsVibrationOn, v); }

    // Tests only: replaces a member's declaration to reach the unsupported-kind paths.
    static void OverrideDeclarationForTest(DataType t, const ThirdParty::DefaultValueAttribute* decl);

private:
    static ThirdParty::DeclaredValue ReadStored(DataType t);
};

class StaticValues {
public:
    // The surviving platform-services manager; set at start-up by the services code.
    static inline engine::Component* ThirdPartyManager = nullptr;
    // Where the device language comes from; the localisation code installs the real one.
    static inline int (*DeviceLanguage)() = nullptr;

    static int CurrentLanguage();  // -1 stored: the device language
    static void CurrentLanguage(int language);
    static HyperCasualTemplate::PlayData PlayData();
    static void PlayData(const HyperCasualTemplate::PlayData& value);
};

}  // namespace HyperCasualTemplate
