// Parameter reads and writes, all driven by the one table of DataConfigParams.inc.
#include "state/DataConfig.h"
#include "state/Data.h"
#include "state/StageString.h"
#include "state/TextParse.h"
#include "platform/store/KeyValueStore.h"

namespace Quorvane {
namespace {

using Store = engine::KeyValueStore;

// Resolves tunable parameters from a local store or the remote service, using one table expanded
// from the parameter list. The same list also generates the typed accessors at the end, which go
// through the generic functions by enum position. Effective reads choose the source by the stored
// mode, and the daily mission switch must also pass a check of the player's progress. Local writes
// check the value's type, save it and then raise the matching event. Setting a parameter from text
// also switches the mode to local.
template <ParamKind K, class V> ParamValue Cell(V v) { return ParamValue(ParamT<K>(v)); }
// This overload is the more specialised one, so a row that lists nullopt gets no remote default
// instead of an attempt to convert it.
template <ParamKind K> std::optional<ParamValue> RemoteCell(std::nullopt_t) { return std::nullopt; }
template <ParamKind K, class V> std::optional<ParamValue> RemoteCell(V v) { return Cell<K>(v); }

// Indexing works because the enum and the table expand the same list in the same order.
// Param::Count has no row and must not be passed.
const ParamRow& Row(Param p) { return DataConfig::Table()[static_cast<size_t>(p)]; }

bool IsFlag(ParamKind k) { return k == ParamKind::FlagText || k == ParamKind::FlagInt; }

// The daily missions only start once the player has reached the start stage.
bool DailyMissionGate(bool enabled) {
    if (!enabled) return false;
    // The start stage counts from 1 and the saved progress from 0, hence the subtractions below.
    // For a start of 2-3, level 0 is too early, level 1 opens from sub-level 2, and level 2 or
    // higher is open at once. A start that does not parse sets no limit.
    auto start = ParseStage(DataConfig::Get_DailyMissionStart());
    if (!start) return true;
    int level = Data::CurrentLevel();
    if (level < start->league - 1) return false;
    if (start->league == level + 1 && Data::CurrentSubLevel() < start->battle - 1) return false;
    return true;
}

void NotifyChanged(Param p, const ParamValue& v) {
    switch (p) {
        // The variant must hold a bool here, or std::get would throw. SetLocal has checked that
        // before calling.
        case Param::EnableChallengeStage: DataConfig::OnEnableChallengeStage(std::get<bool>(v)); break;
        case Param::Quorvane_PushNotification_MessageId:
        case Param::Quorvane_PushNotification_Time: DataConfig::OnNotificationSetting(); break;
        case Param::ChallengeStageLevelTableId: DataConfig::OnChallengeStageLevelTabelId(); break;
        case Param::DailyMissionTableId: DataConfig::OnChangeDailyMissionTableId(false); break;
        default: break;
    }
}

template <class T> T As(const ParamValue& v) { return std::get<T>(v); }

}  // namespace

const std::vector<ParamRow>& DataConfig::Table() {
    // Each row's defaults are converted to the type of its kind before they enter the variant, so
    // later reads can rely on the type held.
    static const std::vector<ParamRow> table = {
#define QV_PARAM(Key, Kind, Local, Remote) \
    ParamRow{#Key, ParamKind::Kind, Cell<ParamKind::Kind>(Local), RemoteCell<ParamKind::Kind>(Remote)},
#include "state/DataConfigParams.inc"
#undef QV_PARAM
    };
    return table;
}

std::optional<Param> DataConfig::IndexOf(const std::string& key) {
    const auto& t = Table();
    for (size_t i = 0; i < t.size(); ++i)
        if (key == t[i].key) return static_cast<Param>(i);
    return std::nullopt;
}

const ParamRow* DataConfig::Find(const std::string& key) {
    auto p = IndexOf(key);
    return p ? &Row(*p) : nullptr;
}

// A store without this key gives 0, which means remote values.
int DataConfig::DataConfigMode() { return Store::GetInt("DataConfigMode", 0); }
void DataConfig::DataConfigMode(int mode) {
    Store::SetInt("DataConfigMode", mode);
    Store::Save();
}

ParamValue DataConfig::GetLocal(Param p) {
    const ParamRow& r = Row(p);
    switch (r.kind) {
        case ParamKind::Int: return Store::GetInt(r.key, As<int>(r.localDefault));
        case ParamKind::Text: return Store::GetString(r.key, As<std::string>(r.localDefault));
        case ParamKind::FlagText:
            // Text that does not parse reads false, whatever the default.
            return TextParse::Flag(Store::GetString(r.key, As<bool>(r.localDefault) ? "TRUE" : "FALSE")).value_or(false);
        // Any number other than 0 reads as true, though SetLocal itself writes just 1 or 0.
        case ParamKind::FlagInt: return Store::GetInt(r.key, As<bool>(r.localDefault) ? 1 : 0) != 0;
    }
    return 0;
}

ParamValue DataConfig::GetRemote(Param p) {
    const ParamRow& r = Row(p);
    auto v = engine::RemoteConfig::GetValue(r.key);
    // A value with empty text skips the conversions and reads as 0 or false; for the Text kind it
    // is simply the empty string.
    bool empty = v.text.empty();
    switch (r.kind) {
        case ParamKind::Int: return empty ? 0 : static_cast<int>(v.LongValue());
        case ParamKind::Text: return v.text;
        case ParamKind::FlagText:
        case ParamKind::FlagInt: return empty ? false : v.BooleanValue();
    }
    return 0;
}

ParamValue DataConfig::GetEffective(Param p) {
    ParamValue v = DataConfigMode() == 1 ? GetLocal(p) : GetRemote(p);
    // The check applies in both modes, but GetLocal and GetRemote still return the plain switch.
    // It reads the start stage through this same function, and that is a different parameter, so
    // the call does not repeat itself.
    if (p == Param::EnableDailyMission) v = DailyMissionGate(std::get<bool>(v));
    return v;
}

// A value of the wrong type returns false before anything is written or raised. Both flag kinds
// take a bool and differ in storage: true is kept as the text True or as the number 1.
bool DataConfig::SetLocal(Param p, const ParamValue& value) {
    const ParamRow& r = Row(p);
    switch (r.kind) {
        case ParamKind::Int:
            if (!std::holds_alternative<int>(value)) return false;
            Store::SetInt(r.key, std::get<int>(value));
            break;
        case ParamKind::Text:
            if (!std::holds_alternative<std::string>(value)) return false;
            Store::SetString(r.key, std::get<std::string>(value));
            break;
        case ParamKind::FlagText:
            if (!std::holds_alternative<bool>(value)) return false;
            Store::SetString(r.key, std::get<bool>(value) ? "True" : "False");
            break;
        case ParamKind::FlagInt:
            if (!std::holds_alternative<bool>(value)) return false;
            Store::SetInt(r.key, std::get<bool>(value) ? 1 : 0);
            break;
    }
    Store::Save();
    // Listeners are called after the save, so one that reads the local value back gets the new
    // one.
    NotifyChanged(p, value);
    return true;
}

bool DataConfig::SetLocalFromText(const std::string& key, const std::string& valueText, std::string& error) {
    auto p = IndexOf(key);
    if (!p) {
        error = "unknown parameter '" + key + "'";
        return false;
    }
    const ParamRow& r = Row(*p);
    ParamValue v;
    if (r.kind == ParamKind::Int) {
        auto i = TextParse::Int(valueText);
        if (!i) {
            error = "parameter '" + key + "' takes a whole number, not '" + valueText + "'";
            return false;
        }
        v = *i;
    } else if (IsFlag(r.kind)) {
        auto b = TextParse::Flag(valueText);
        if (!b) {
            // The digits 0 and 1 are accepted when the flag words do not match, for both flag
            // kinds.
            if (auto i = TextParse::Int(valueText); i && (*i == 0 || *i == 1)) b = *i == 1;
        }
        if (!b) {
            error = "parameter '" + key + "' takes true or false, not '" + valueText + "'";
            return false;
        }
        v = *b;
    } else {
        v = valueText;
    }
    // The result needs no check, because v was built above to fit the parameter's kind.
    SetLocal(*p, v);
    DataConfigMode(1);
    return true;
}

engine::RemoteConfig::ValueMap DataConfig::RemoteDefaults() {
    engine::RemoteConfig::ValueMap out;
    for (const auto& r : Table()) {
        // A row without a remote default is left out, so the result can be shorter than the table.
        if (!r.remoteDefault) continue;
        const ParamValue& d = *r.remoteDefault;
        // Whole numbers are widened to 64 bits so that the entry is built with the integer type
        // given here, not with a plain int.
        if (auto i = std::get_if<int>(&d)) out.emplace_back(r.key, static_cast<std::int64_t>(*i));
        else if (auto b = std::get_if<bool>(&d)) out.emplace_back(r.key, *b);
        else out.emplace_back(r.key, std::get<std::string>(d));
    }
    return out;
}

std::string DataConfig::ToText(const ParamValue& v) {
    if (auto i = std::get_if<int>(&v)) return std::to_string(*i);
    // Flags are shown as words even for the kind that is stored as 1 or 0.
    if (auto b = std::get_if<bool>(&v)) return *b ? "True" : "False";
    return std::get<std::string>(v);
}

// Expands to three functions for each parameter: the local getter, the local setter and the
// effective read. The types come from the parameter's kind, so std::get matches and SetLocal's
// type check passes. A new entry in the list therefore needs no code here.
#define QV_PARAM(Key, Kind, Local, Remote)                                                               \
    ParamT<ParamKind::Kind> DataConfig::Key() { return As<ParamT<ParamKind::Kind>>(GetLocal(Param::Key)); } \
    void DataConfig::Key(const ParamT<ParamKind::Kind>& value) { SetLocal(Param::Key, ParamValue(value)); } \
    ParamT<ParamKind::Kind> DataConfig::Get_##Key() { return As<ParamT<ParamKind::Kind>>(GetEffective(Param::Key)); }
#include "state/DataConfigParams.inc"
#undef QV_PARAM

}  // namespace Quorvane
