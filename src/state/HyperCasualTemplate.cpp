// Template settings by DataType over the store, and the template's static values.
#include "state/HyperCasualTemplate.h"
#include "platform/store/KeyValueStore.h"
#include <array>

namespace HyperCasualTemplate {
namespace {

using Store = engine::KeyValueStore;
using ThirdParty::DeclaredValue;
using ThirdParty::DefaultValueAttribute;
using ThirdParty::ValueKind;
using ThirdParty::KindOf;

// Keeps settings in the key-value store, addressed by an enumeration member that picks both the
// store key and a declared default. Reads follow the kind of the declared default, while writes
// follow the kind of the value passed and save at once, so a setting should be written with the
// kind it is declared with. StaticValues builds on this with a device-language fall-back and keeps
// PlayData as one JSON text. The entries below stand in DataType order, because the enumerator's
// value is the index.
const std::array<DefaultValueAttribute, 6> kDeclarations = {{
    {true, 100, ""},
    {true, 100, ""},
    {-1, 100, ""},
    {false, 100, ""},
    {false, 100, ""},
    {0, 100, ""},
}};
// Reads go through these pointers, so one declaration can be swapped while the constant table
// stays intact for putting it back.
std::array<const DefaultValueAttribute*, 6> g_declarations = {
    &kDeclarations[0], &kDeclarations[1], &kDeclarations[2], &kDeclarations[3], &kDeclarations[4], &kDeclarations[5]};

size_t Index(Data::DataType t) { return static_cast<size_t>(t); }

}  // namespace

const char* Data::Name(DataType t) {
    // Must follow DataType's numbering too. Each string is a store key, so changing one leaves
    // values already saved under the old key unread.
    static const char* names[] = {"IsSoundOn", "IsVibrationOn", "CurrentLanguage", "GdprAnalyticsSupport", "GdprAdvertising", "GdprCheckState"};
    return names[Index(t)];
}

const DefaultValueAttribute* Data::Declaration(DataType t) { return g_declarations[Index(t)]; }

// Null restores the built-in declaration. Only the pointer is kept, so the declaration passed in
// must outlive its use here.
void Data::OverrideDeclarationForTest(DataType t, const DefaultValueAttribute* decl) {
    g_declarations[Index(t)] = decl ? decl : &kDeclarations[Index(t)];
}

// The declared default does two jobs: its kind chooses the store getter and its value is the
// fall-back handed to that getter. CurrentLanguage is declared as the int -1, so it is read with
// GetInt and a fall-back of -1.
DeclaredValue Data::ReadStored(DataType t) {
    const DefaultValueAttribute* decl = Declaration(t);
    const char* key = Name(t);
    // A null declaration is treated as one whose value is none, so both end in the exception
    // below.
    switch (decl ? KindOf(decl->value) : ValueKind::None) {
        case ValueKind::Bool: return Store::GetInt(key, std::get<bool>(decl->value) ? 1 : 0) != 0;
        case ValueKind::Int: return Store::GetInt(key, std::get<int>(decl->value));
        case ValueKind::Long: return static_cast<std::int64_t>(Store::GetInt(key, static_cast<int>(std::get<std::int64_t>(decl->value))));
        case ValueKind::Float: return Store::GetFloat(key, std::get<float>(decl->value));
        case ValueKind::Double: return static_cast<double>(Store::GetFloat(key, static_cast<float>(std::get<double>(decl->value))));
        case ValueKind::Text: return Store::GetString(key, std::get<std::string>(decl->value));
        default: throw std::invalid_argument("The type of the default is an unsupported type.");
    }
}

void Data::Write(DataType t, const DeclaredValue& value) {
    const char* key = Name(t);
    switch (KindOf(value)) {
        case ValueKind::Bool: Store::SetInt(key, std::get<bool>(value) ? 1 : 0); break;
        case ValueKind::Int: Store::SetInt(key, std::get<int>(value)); break;
        // Long shares the int slot and Double the float slot, matching the getters ReadStored uses
        // for those kinds.
        case ValueKind::Long: Store::SetInt(key, static_cast<int>(std::get<std::int64_t>(value))); break;
        case ValueKind::Float: Store::SetFloat(key, std::get<float>(value)); break;
        case ValueKind::Double: Store::SetFloat(key, static_cast<float>(std::get<double>(value))); break;
        case ValueKind::Text: Store::SetString(key, std::get<std::string>(value)); break;
        default: throw std::invalid_argument("The type of the value is an unsupported type.");
    }
    // Reached only after a supported kind was written; the throw above leaves without saving.
    Store::Save();
}

int StaticValues::CurrentLanguage() {
    int v = Data::GetValue<int>(Data::DataType::CurrentLanguage);
    // -1 is also the declared default, so it stands for "no language chosen". While no
    // DeviceLanguage function is installed, the -1 itself goes back to the caller.
    if (v == -1 && DeviceLanguage) return DeviceLanguage();
    return v;
}

void StaticValues::CurrentLanguage(int language) { Data::SetValue(Data::DataType::CurrentLanguage, language); }

HyperCasualTemplate::PlayData StaticValues::PlayData() {
    return RecordJson::Read<HyperCasualTemplate::PlayData>(Store::GetString("HCG.PlayData", ""), "HCG.PlayData");
}

// Replaces the whole record, so a caller changing one field has to read it, change it and write it
// back.
void StaticValues::PlayData(const HyperCasualTemplate::PlayData& value) {
    Store::SetString("HCG.PlayData", RecordJson::Write(value));
    Store::Save();
}

}  // namespace HyperCasualTemplate
