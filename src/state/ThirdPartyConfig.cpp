// Template configuration entries: declared defaults, store-backed local values, remote copies.
#include "state/ThirdPartyConfig.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include <array>
#include <stdexcept>

namespace ThirdParty {
namespace {

using Store = engine::KeyValueStore;
constexpr const char* kUnsupported = "The type of the default value is an unsupported type.";

// Index uses a Config's numeric value as the position here, in g_declarations and in NameOf's
// names, so all three must follow the order of the enum. A new entry also has to be added to
// GetConfigs, or Awake builds no Data for it.
const std::array<DefaultValueAttribute, 5> kDeclarations = {{
    {15, 200, ""},
    {3, 201, ""},
    {std::string("19:00"), 202, ""},
    {false, 203, "GDPR"},
    {false, 900, ""},
}};
// Held as pointers so that a test can swap one declaration while kDeclarations stays constant.
std::array<const DefaultValueAttribute*, 5> g_declarations = {&kDeclarations[0], &kDeclarations[1], &kDeclarations[2],
                                                             &kDeclarations[3], &kDeclarations[4]};

size_t Index(Config c) { return static_cast<size_t>(c); }

// The kind the declared default has; values are converted to it before they are kept or stored.
DeclaredValue AsKindOf(const DeclaredValue& like, const DeclaredValue& v) {
    // The switch is on the kind of like, not of v, so the result has the default's kind whatever
    // came in. With a Text default such as NotificationTime a number becomes text; a None default
    // throws.
    switch (KindOf(like)) {
        case ValueKind::Bool: return ToBool(v);
        case ValueKind::Int: return static_cast<int>(ToLong(v));
        case ValueKind::Long: return ToLong(v);
        case ValueKind::Float: return static_cast<float>(ToDouble(v));
        case ValueKind::Double: return ToDouble(v);
        case ValueKind::Text: return ToText(v);
        default: throw std::invalid_argument(kUnsupported);
    }
}

}  // namespace

const char* NameOf(Config c) {
    static const char* names[] = {"AdInterval", "ShowAppReviewMission", "NotificationTime", "is_gdpr_countries", "EnableProdDebug"};
    return names[Index(c)];
}

const DefaultValueAttribute* DeclarationOf(Config c) { return g_declarations[Index(c)]; }

// Keeps the pointer without copying, so decl must outlive its use; null restores the built-in
// entry. GetDefaults sees the change at once, but existing Data objects copied their default when
// built and keep it until the next Awake.
void OverrideDeclarationForTest(Config c, const DefaultValueAttribute* decl) {
    g_declarations[Index(c)] = decl ? decl : &kDeclarations[Index(c)];
}

ConfigData::Data::Data(Config c) {
    const DefaultValueAttribute* decl = DeclarationOf(c);
    // Without a usable default there is no kind to convert or store by, so construction fails and
    // the exception leaves Awake.
    if (!decl || KindOf(decl->value) == ValueKind::None) throw std::invalid_argument(kUnsupported);
    defaultValue = decl->value;
    config = c;
    name = NameOf(c);
    displayName = decl->displayName.empty() ? name : decl->displayName;
}

// The kind of the default picks the getter, and the default itself is handed over as the fallback.
// Only int, float and string getters are used: a Bool is held as 0 or 1, with any nonzero number
// reading as true, a Long goes through int and a Double through float.
void ConfigData::Data::SetLocalValueFromStore() {
    switch (KindOf(defaultValue)) {
        case ValueKind::Bool: localValue = Store::GetInt(name, std::get<bool>(defaultValue) ? 1 : 0) != 0; break;
        case ValueKind::Int: localValue = Store::GetInt(name, std::get<int>(defaultValue)); break;
        case ValueKind::Long:
            localValue = static_cast<std::int64_t>(Store::GetInt(name, static_cast<int>(std::get<std::int64_t>(defaultValue))));
            break;
        case ValueKind::Float: localValue = Store::GetFloat(name, std::get<float>(defaultValue)); break;
        case ValueKind::Double:
            localValue = static_cast<double>(Store::GetFloat(name, static_cast<float>(std::get<double>(defaultValue))));
            break;
        case ValueKind::Text: localValue = Store::GetString(name, std::get<std::string>(defaultValue)); break;
        default: throw std::invalid_argument(kUnsupported);
    }
    engine::Log("ConfigData " + name + " = " + ToText(localValue));
}

void ConfigData::Data::SetLocalValue(const DeclaredValue& value) {
    // Conversion comes first so that the stored form matches what SetLocalValueFromStore later
    // reads for the same default.
    localValue = AsKindOf(defaultValue, value);
    switch (KindOf(localValue)) {
        case ValueKind::Bool: Store::SetInt(name, std::get<bool>(localValue) ? 1 : 0); break;
        case ValueKind::Int: Store::SetInt(name, std::get<int>(localValue)); break;
        case ValueKind::Long: Store::SetInt(name, static_cast<int>(std::get<std::int64_t>(localValue))); break;
        case ValueKind::Float: Store::SetFloat(name, std::get<float>(localValue)); break;
        case ValueKind::Double: Store::SetFloat(name, static_cast<float>(std::get<double>(localValue))); break;
        case ValueKind::Text: Store::SetString(name, std::get<std::string>(localValue)); break;
        default: throw std::invalid_argument(kUnsupported);
    }
    Store::Save();
}

void ConfigData::Data::SetRemoteValue(const engine::RemoteConfig::ConfigValue& value) {
    switch (KindOf(defaultValue)) {
        case ValueKind::Bool: remoteValue = value.BooleanValue(); break;
        case ValueKind::Int: remoteValue = static_cast<int>(value.LongValue()); break;
        case ValueKind::Long: remoteValue = value.LongValue(); break;
        // Both are kept as double; a Float is narrowed only when SetLocalValue passes it through
        // AsKindOf.
        case ValueKind::Float:
        case ValueKind::Double: remoteValue = value.DoubleValue(); break;
        case ValueKind::Text: remoteValue = value.StringValue(); break;
        default: throw std::invalid_argument(kUnsupported);
    }
}

void ConfigData::Awake() {
    Instance = this;
    // A repeated Awake starts over: clearing destroys the old Data objects, and pointers returned
    // earlier by Entry die with them.
    store.clear();
    for (Config c : GetConfigs()) {
        auto d = std::make_unique<Data>(c);
        d->SetLocalValueFromStore();
        store.emplace(c, std::move(d));
    }
}

void ConfigData::OnDestroy() {
    // An older instance destroyed after a newer one woke must not unregister the newer one.
    if (Instance == this) Instance = nullptr;
}

ConfigData::ConfigMode ConfigData::Mode() { return Instance ? Instance->mode : ConfigMode::Local; }

void ConfigData::Mode(ConfigMode m) {
    if (!Instance) return;
    // Set before modeSubject fires, so a listener calling Mode() gets the new mode.
    Instance->mode = m;
    modeSubject(m);
}

std::vector<Config> ConfigData::GetConfigs() {
    return {Config::AdInterval, Config::ShowAppReviewMission, Config::NotificationTime, Config::is_gdpr_countries,
            Config::EnableProdDebug};
}

std::vector<std::string> ConfigData::GetConfigKeys() {
    std::vector<std::string> keys;
    for (Config c : GetConfigs()) keys.emplace_back(NameOf(c));
    return keys;
}

// Integers are widened to 64 bits and floats to double, the widths SetRemoteValue reads back. An
// entry with no declaration or of kind None is left out, where the Data constructor would throw.
engine::RemoteConfig::ValueMap ConfigData::GetDefaults() {
    engine::RemoteConfig::ValueMap out;
    for (Config c : GetConfigs()) {
        const DefaultValueAttribute* decl = DeclarationOf(c);
        if (!decl) continue;
        const DeclaredValue& v = decl->value;
        switch (KindOf(v)) {
            case ValueKind::Bool: out.emplace_back(NameOf(c), std::get<bool>(v)); break;
            case ValueKind::Int:
            case ValueKind::Long: out.emplace_back(NameOf(c), ToLong(v)); break;
            case ValueKind::Float:
            case ValueKind::Double: out.emplace_back(NameOf(c), ToDouble(v)); break;
            case ValueKind::Text: out.emplace_back(NameOf(c), std::get<std::string>(v)); break;
            default: break;
        }
    }
    return out;
}

const ConfigData::Data* ConfigData::Entry(Config c) {
    if (!Instance) {
        engine::Log("Config Data not initialized.");
        return nullptr;
    }
    auto it = Instance->store.find(c);
    if (it == Instance->store.end()) {
        engine::Log(std::string("Config Data<") + NameOf(c) + "> not initialized.");
        return nullptr;
    }
    return it->second.get();
}

void ConfigData::SetRemoteValue(Config c, const engine::RemoteConfig::ConfigValue& value) {
    if (!Instance) return;
    auto it = Instance->store.find(c);
    if (it != Instance->store.end()) it->second->SetRemoteValue(value);
}

void ConfigData::SetRemoteValueToDefault(Config c) {
    if (!Instance) return;
    auto it = Instance->store.find(c);
    // Only the in-memory remote copy changes; nothing is stored and no subject fires.
    if (it != Instance->store.end()) it->second->remoteValue = it->second->defaultValue;
}

void ConfigData::SetLocalValue(Config c, const DeclaredValue& value) {
    if (!Instance) return;
    auto it = Instance->store.find(c);
    if (it == Instance->store.end()) return;
    it->second->SetLocalValue(value);
    // Fires after the value is converted and saved, so listeners find the new value already in the
    // entry.
    updateConfigSubject(c);
}

void ConfigData::ReloadStoredValues() {
    if (!Instance) return;
    // Picks up values written to the store directly; updateConfigSubject does not fire, unlike in
    // SetLocalValue.
    for (auto& [c, d] : Instance->store) d->SetLocalValueFromStore();
}

void ConfigData::CopyRemoteToLocal() {
    if (!Instance) return;
    for (Config c : GetConfigs()) {
        auto it = Instance->store.find(c);
        if (it == Instance->store.end() || KindOf(it->second->defaultValue) == ValueKind::None) continue;
        // Goes through the static setter, so each copied entry is converted to its default's kind,
        // saved and announced separately.
        SetLocalValue(c, it->second->remoteValue);
    }
}

}  // namespace ThirdParty
