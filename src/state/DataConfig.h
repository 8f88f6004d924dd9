// Tunable parameters: local (debug) values in the store, remote values from the service, one mode switch.
#pragma once
#include "platform/core/EventBus.h"
#include "platform/services/RemoteConfig.h"
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Quorvane {

enum class ParamKind { Int, Text, FlagText, FlagInt };

template <ParamKind K> struct ParamTypeOf { using type = bool; };
template <> struct ParamTypeOf<ParamKind::Int> { using type = int; };
template <> struct ParamTypeOf<ParamKind::Text> { using type = std::string; };
template <ParamKind K> using ParamT = typename ParamTypeOf<K>::type;

using ParamValue = std::variant<int, bool, std::string>;

struct ParamRow {
    const char* key;  // the store key and the remote key
    ParamKind kind;
    ParamValue localDefault;
    std::optional<ParamValue> remoteDefault;  // none: nothing registered with the service
};

// Each parameter's position in the table.
enum class Param {
#define QV_PARAM(Key, Kind, Local, Remote) Key,
#include "state/DataConfigParams.inc"
#undef QV_PARAM
    Count
};

class DataConfig {
public:
    static const std::vector<ParamRow>& Table();
    static const ParamRow* Find(const std::string& key);
    static std::optional<Param> IndexOf(const std::string& key);

    // 1 reads every parameter from its local value; anything else from the remote service.
    static int DataConfigMode();
    static void DataConfigMode(int mode);

    // Per parameter: the local property (getter, setter that writes and flushes) and the effective
    // read Get_<Key>() that honours the mode.
#define QV_PARAM(Key, Kind, Local, Remote)                                   \
    static ParamT<ParamKind::Kind> Key();                                    \
    static void Key(const ParamT<ParamKind::Kind>& value);                   \
    static ParamT<ParamKind::Kind> Get_##Key();
#include "state/DataConfigParams.inc"
#undef QV_PARAM

    // Generic forms of the above, for tools and the automation.
    static ParamValue GetLocal(Param p);
    static ParamValue GetRemote(Param p);
    static ParamValue GetEffective(Param p);
    // The value must be of the parameter's kind (bool for both flag kinds); false otherwise.
    static bool SetLocal(Param p, const ParamValue& value);

    // `--param` / `param`: parses the text by the parameter's kind, writes the local value and turns
    // local mode on. Unknown key or a value of the wrong kind: false, a message, nothing written.
    static bool SetLocalFromText(const std::string& key, const std::string& valueText, std::string& error);

    // Every parameter that has a remote default, in table order, in the service's value kinds.
    static engine::RemoteConfig::ValueMap RemoteDefaults();
    static std::string ToText(const ParamValue& v);

    // Raised by the local setters named in their comments.
    static inline engine::Event<bool> OnEnableChallengeStage;           // "EnableChallengeStage"
    static inline engine::Event<> OnNotificationSetting;                // the two push-notification keys
    static inline engine::Event<> OnChallengeStageLevelTabelId;         // "ChallengeStageLevelTableId"
    static inline engine::Event<bool> OnChangeDailyMissionTableId;      // "DailyMissionTableId", always false
};

}  // namespace Quorvane
