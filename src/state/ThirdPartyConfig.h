// The template-level configuration keys: declared defaults with Local / Remote / Default reads.
#pragma once
#include "platform/core/EventBus.h"
#include "platform/core/GameObject.h"
#include "platform/services/RemoteConfig.h"
#include "state/DeclaredDefault.h"
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ThirdParty {

enum class Config { AdInterval = 0, ShowAppReviewMission = 1, NotificationTime = 2, is_gdpr_countries = 3, EnableProdDebug = 4 };

const char* NameOf(Config c);
// The member's declaration; nullptr when it has none.
const DefaultValueAttribute* DeclarationOf(Config c);
// Tests only: replaces a member's declaration (nullptr restores the built-in one).
void OverrideDeclarationForTest(Config c, const DefaultValueAttribute* decl);

class ConfigData : public engine::Component {
public:
    enum class ConfigMode { Remote = 0, Local = 1 };

    class Data {
    public:
        // Throws "The type of the default value is an unsupported type." for a member without a
        // declared default of a supported kind.
        explicit Data(Config c);

        template <class T> T GetValue(std::optional<ConfigMode> mode) const {
            const DeclaredValue& v = !mode ? defaultValue
                                   : *mode == ConfigMode::Local ? localValue
                                   : *mode == ConfigMode::Remote ? remoteValue : defaultValue;
            return ConvertTo<T>(v);
        }
        void SetLocalValueFromStore();
        void SetLocalValue(const DeclaredValue& value);
        void SetRemoteValue(const engine::RemoteConfig::ConfigValue& value);

        DeclaredValue defaultValue;
        DeclaredValue remoteValue;
        DeclaredValue localValue;
        std::string name;
        std::string displayName;
        Config config;
    };

    // Builds the entries and loads their local values (the component's creation).
    void Awake() override;
    void OnDestroy() override;

    static ConfigMode Mode();
    static void Mode(ConfigMode mode);
    static engine::Event<ConfigMode>& ChangeConfigMode() { return modeSubject; }
    static engine::Event<Config>& UpdateConfig() { return updateConfigSubject; }

    static std::vector<Config> GetConfigs();
    static std::vector<std::string> GetConfigKeys();
    static engine::RemoteConfig::ValueMap GetDefaults();

    // Reads in the given mode, or the current one. Before the component exists, or for a member
    // without an entry, warns and returns the declared default.
    template <class T> static T GetValue(Config c, std::optional<ConfigMode> mode = std::nullopt) {
        const Data* d = Entry(c);
        if (!d) {
            const DefaultValueAttribute* decl = DeclarationOf(c);
            return ConvertTo<T>(decl ? decl->value : DeclaredValue{});
        }
        return d->GetValue<T>(mode ? mode : std::optional<ConfigMode>(Mode()));
    }
    // Reads the declared default (the third mode of the reads).
    template <class T> static T GetDefaultValue(Config c) {
        const DefaultValueAttribute* decl = DeclarationOf(c);
        return ConvertTo<T>(decl ? decl->value : DeclaredValue{});
    }

    static void SetRemoteValue(Config c, const engine::RemoteConfig::ConfigValue& value);
    // The remote value of a key the fetch did not carry: its own declared default (the service's registered
    // default for a shared name such as "AdInterval" is the game's, in other units).
    static void SetRemoteValueToDefault(Config c);
    static void SetLocalValue(Config c, const DeclaredValue& value);
    static void ReloadStoredValues();
    static void CopyRemoteToLocal();

    static inline ConfigData* Instance = nullptr;
    // The remote-configuration controller on the same object; the services code fills it in.
    static inline engine::Component* FirebaseControllerInstance = nullptr;

    std::map<Config, std::unique_ptr<Data>> store;
    ConfigMode mode = ConfigMode::Local;

private:
    // Logs the warning and returns nullptr when there is no instance or no entry.
    static const Data* Entry(Config c);
    static inline engine::Event<ConfigMode> modeSubject;
    static inline engine::Event<Config> updateConfigSubject;
};

}  // namespace ThirdParty
