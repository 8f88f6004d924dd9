// What each debug action does, through the same setters the game uses, so every rule of theirs applies.
#include "ui/DebugActions.h"
#include "common/CaptureConfig.h"
#include "common/Global.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Services.h"
#include "platform/services/RemoteConfig.h"
#include "services/SendEvent.h"
#include "services/ThirdPartyManager.h"
#include "services/ThirdPartySDK.h"
#include "state/Config.h"
#include "state/Data.h"
#include "state/DataConfig.h"
#include "ui/TemplateAppReview.h"
#include <SDL.h>
#include <charconv>
#include <nlohmann/json.hpp>

namespace {

// Accepts a text only when the whole of it is one decimal int. "-5" passes; "12x" fails because
// parsing stops before the end, "+5" because std::from_chars takes no plus sign, and a number too
// large for int through the error code. A failed call may still have written out, as "12x" leaves
// 12 there, so callers must test the result first.
bool ParseInt(const std::string& s, int& out) {
    const char* end = s.data() + s.size();
    auto r = std::from_chars(s.data(), end, out);
    return !s.empty() && r.ec == std::errc() && r.ptr == end;
}

// Returns the error text, as the actions do, with empty meaning success. An unknown word leaves
// out untouched, so a caller may pass a live flag directly. The match is case-sensitive.
std::string OnOff(const std::string& arg, bool& out) {
    if (arg == "on" || arg == "1" || arg == "true") out = true;
    else if (arg == "off" || arg == "0" || arg == "false") out = false;
    else return "needs on or off, got '" + arg + "'";
    return "";
}

std::string Jump(const std::string& arg) {
    // "L-B", 1-based as the stage strings are written.
    auto dash = arg.find('-');
    // The dash test must come first: the later terms cut the text at that position. "2-3" gives
    // league 2 and battle 3, stored 0-based as 1 and 2. "-2-3" fails on its empty league part and
    // "2--3" on a battle below 1. The league has no upper limit here.
    int league = 0, battle = 0;
    if (dash == std::string::npos || !ParseInt(arg.substr(0, dash), league) || !ParseInt(arg.substr(dash + 1), battle) ||
        league < 1 || battle < 1 || battle > Quorvane::Config::maxSubLevel)
        return "needs LEAGUE-BATTLE like 2-3 (battle 1 to " + std::to_string(Quorvane::Config::maxSubLevel) + "), got '" + arg + "'";
    Data::CurrentLevel(league - 1);
    Data::CurrentSubLevel(battle - 1);
    // Read back through the getter after the setter has run, so both hold the same battle before
    // the scene loads.
    Data::PreviousSubLevel = Data::CurrentSubLevel();
    engine::SceneManager::LoadScene("TopScene");
    return "";
}

std::string Coins(const std::string& arg) {
    int n = 0;
    if (!ParseInt(arg, n)) return "needs a whole number of coins, got '" + arg + "'";
    // Adds to the balance instead of replacing it: with 50 coins, "-20" leaves 30.
    Data::CurrentCoin(Data::CurrentCoin() + n);
    return "";
}

std::string MissionDay(const std::string& arg) {
    int n = 0;
    if (!ParseInt(arg, n) || n < 0) return "needs a day number 0 or more, got '" + arg + "'";
    Data::DailyMissionDay(n);
    return "";
}

std::string Reset(const std::string&) {
    // Progress is cleared before the scene load is requested, so the loading scene does not start
    // from the old state.
    Data::Clear();
    // A fresh start from the loading scene, as a first launch has it.
    engine::SceneManager::LoadScene("LoadingScene");
    return "";
}

std::string Params(const std::string& arg) {
    if (arg != "local" && arg != "remote") return "needs local or remote, got '" + arg + "'";
    Quorvane::DataConfig::DataConfigMode(arg == "local" ? 1 : 0);
    return "";
}

std::string RemoteData(const std::string&) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    const auto& table = Quorvane::DataConfig::Table();
    // The row index is cast to Param, so the table must keep the order of that enum or values
    // would appear under the wrong keys. The ordered JSON type keeps the rows in table order, and
    // GetRemote is asked whichever source the params action has selected.
    for (size_t i = 0; i < table.size(); ++i)
        j[table[i].key] = Quorvane::DataConfig::ToText(Quorvane::DataConfig::GetRemote(static_cast<Quorvane::Param>(i)));
    DebugActions::remoteData = j.dump(2);
    SDL_SetClipboardText(DebugActions::remoteData.c_str());
    return "";
}

std::string Ad(const std::string& arg) {
    ThirdPartySDK* sdk = engine::Services::Find<ThirdPartySDK>();
    if (!sdk) return "the services facade is not running";
    if (arg == "interstitial") sdk->ShowInterstitialDelay(0.0f);
    else if (arg == "rewarded")
        sdk->ShowRewardedAd([](bool rewarded) { engine::EventLog::Emit("debug_ad", {{"rewarded", rewarded}}); });
    else return "needs interstitial or rewarded, got '" + arg + "'";
    return "";
}

// The advert test panel runs on the template's controller (its own units), beside the game's facade.
ThirdParty::AppLovinController* TemplateAdverts(std::string& error) {
    // Yields the controller only when it exists and is initialised; otherwise null with the reason
    // in error. The caller must pass an empty error, because the final test reads that text to
    // decide whether to return the controller.
    ThirdPartyManager* m = ThirdPartyManager::Instance();
    ThirdParty::AppLovinController* c = m ? m->appLovin.get() : nullptr;
    if (!c) error = "the template's service manager is not running";
    else if (!c->model.IsInitialized) error = "the template's advert controller waits for the consent answer";
    return error.empty() ? c : nullptr;
}

std::string TemplateAd(const std::string& arg) {
    std::string error;
    ThirdParty::AppLovinController* c = TemplateAdverts(error);
    if (!c) return error;
    // The interstitial goes through the manager and the rewarded advert straight to its
    // controller. Instance() needs no second null check, since the controller was reached through
    // it.
    if (arg == "interstitial") ThirdPartyManager::Instance()->ShowInterstitial();
    else if (arg == "rewarded") c->ShowRewardedAd();
    else return "needs interstitial or rewarded, got '" + arg + "'";
    return "";
}

std::string SkipReward(const std::string& arg) {
    std::string error;
    ThirdParty::AppLovinController* c = TemplateAdverts(error);
    // OnOff writes straight into the controller's model, so the switch takes effect there at once
    // and a bad word leaves it as it was.
    return c ? OnOff(arg, c->model.SkipReward) : error;
}

std::string MediationDebugger(const std::string&) {
    std::string error;
    ThirdParty::AppLovinController* c = TemplateAdverts(error);
    if (c) c->ShowMediationDebugger();
    return error;
}

std::string NotificationTest(const std::string& arg) {
    if (arg == "reminder") {
        ThirdPartySDK* sdk = engine::Services::Find<ThirdPartySDK>();
        if (!sdk) return "the services facade is not running";
        sdk->AddNotificationSchedule(60);
        return "";
    }
    if (arg == "template") {
        ThirdPartyManager* m = ThirdPartyManager::Instance();
        LocalPushNotificationBase* n = m ? m->Notification() : nullptr;
        if (!n) return "the template's service manager is not running";
        n->TestNotification();
        return "";
    }
    return "needs reminder or template, got '" + arg + "'";
}

// A level played through the template: its sender's start and clear with the level's play count, then the
// template's rating prompt, which opens for the level "ShowAppReviewMission" names.
std::string TemplateLevel(const std::string& arg) {
    int level = 0;
    if (!ParseInt(arg, level) || level < 0) return "needs a level number, got '" + arg + "'";
    // The table id is read once so that the start and the end of the level report the same one.
    const std::string table = Quorvane::DataConfig::Get_LevelTableId();
    HyperCasualTemplate::SendEvent::SendLevelStart(level, table);
    HyperCasualTemplate::SendEvent::SendLevelEnd(level, true, table);
    // An existing prompt object is reused; one is created only when there is none.
    HyperCasualTemplate::AppReview* review = HyperCasualTemplate::AppReview::instance;
    if (!review) review = HyperCasualTemplate::AppReview::Create();
    review->ShowAppReview(level);
    return "";
}

// One more fetch through the template's remote-configuration controller (the facade makes the request); its
// outcome, like the launch's, reaches the template keys.
std::string TemplateFetch(const std::string&) {
    ThirdPartyManager* m = ThirdPartyManager::Instance();
    if (!m) return "the template's service manager is not running";
    // Checked apart from the manager, which can be running without this controller, so that each
    // case gets its own message.
    if (!m->firebase) return "the template's remote-configuration controller is not running";
    m->FetchRemoteConfig();
    return "";
}

std::string TemplateStart(const std::string&) {
    engine::SceneManager::LoadScene("TemplateLoadingScene");
    return "";
}

// Serves both override actions, with speed choosing the setter. The number is parsed only as a
// check and the text itself is stored, so "007" stays "007". "off" and a missing argument skip the
// check.
std::string EnemyOverride(bool speed, const std::string& arg) {
    int n = 0;
    if (!arg.empty() && arg != "off" && !ParseInt(arg, n)) return "needs a whole number, or off, got '" + arg + "'";
    const std::string text = arg == "off" ? "" : arg;
    if (speed) Data::EnemySpeedDebug(text);
    else Data::EnemyPowerDebug(text);
    return "";
}

std::string Language(const std::string& arg) {
    int n = 0;
    // The range is tested before the setter, so 5 or -1 leaves the stored language alone.
    if (!ParseInt(arg, n) || n < 0 || n > 4) return "needs 0 (the device's), 1 English, 2 Japanese, 3 or 4 Chinese, got '" + arg + "'";
    Data::StoredSystemLanguage(n);
    return "";
}

std::string Decorations(const std::string& arg) {
    // A local flag takes the answer first, so the setter runs only for a valid word.
    bool on = true;
    if (std::string e = OnOff(arg, on); !e.empty()) return e;
    Data::IsShowStageProp(on);
    return "";
}

std::string Overlay(const std::string& arg) { return OnOff(arg, DebugActions::overlay); }

std::string Capture(const std::string& arg) {
    // "KEY=VALUE" sets one field of the capture configuration (switching it on: the next battle has the
    // cannons); "off" drops it.
    if (arg == "off") {
        CaptureConfig::Current().reset();
        return "";
    }
    // Splits at the first '=', so a value may contain more of them: "A=b=c" gives key "A" and
    // value "b=c". An empty key is refused here, while an empty value goes on to
    // CaptureConfig::Set, whose error text is returned when it refuses.
    auto eq = arg.find('=');
    if (eq == std::string::npos || eq == 0) return "needs KEY=VALUE (IsSetupCannon=true, FiringInterval=400, ...) or off, got '" + arg + "'";
    std::string error;
    if (!CaptureConfig::Set(arg.substr(0, eq), arg.substr(eq + 1), error)) return error;
    return "";
}

}  // namespace

// The table that Run searches, built on the first call. Names must be unique, because the search
// stops at the first match. The second column is both the hint shown to the user and the rule for
// arguments: an empty one means the action takes none, so a new action that needs input must fill
// it in.
const std::vector<DebugAction>& DebugActions::All() {
    static const std::vector<DebugAction> all = {
        {"jump", "LEAGUE-BATTLE", "go to a league and battle of the bracket (2-3)", Jump},
        {"coins", "N", "grant N coins (negative takes them)", Coins},
        {"mission-day", "N", "set the daily-mission day", MissionDay},
        {"reset", "", "delete all progress (Data::Clear) and start again", Reset},
        {"params", "local|remote", "read the tunable parameters from their local or their remote values", Params},
        {"remote-data", "", "list the remote values and copy them to the clipboard", RemoteData},
        {"ad", "interstitial|rewarded", "show a test advert", Ad},
        {"template-ad", "interstitial|rewarded", "show a test advert through the template's advert controller", TemplateAd},
        {"skip-reward", "on|off", "the template controller pays rewarded requests at once, without a video", SkipReward},
        {"mediation-debugger", "", "open the advert SDK's mediation debugger (units, key, consent)", MediationDebugger},
        {"template-level", "N", "play level N through the template: its level_start / level_end (play count up), its rating prompt at ShowAppReviewMission", TemplateLevel},
        {"template-fetch", "", "fetch the remote configuration again through the template's controller (the template keys follow)", TemplateFetch},
        {"template-start", "", "run the template's start-up kit (bootstrap, fade, consent screen, loading) into the menu", TemplateStart},
        {"notification", "reminder|template", "send a test notification in 60 s: the reminder's text, or the template's", NotificationTest},
        {"enemy-speed", "N|off", "override the bots' speed level", [](const std::string& a) { return EnemyOverride(true, a); }},
        {"enemy-power", "N|off", "override the bots' power level", [](const std::string& a) { return EnemyOverride(false, a); }},
        {"language", "0..4", "the language override: 0 the device's, 1 en, 2 ja, 3 zh-Hans, 4 zh-Hant", Language},
        {"decorations", "on|off", "show or hide the arenas' decorations", Decorations},
        {"overlay", "on|off", "the frame-time and physics overlay", Overlay},
        {"capture", "KEY=VALUE|off", "the capture configuration: cannons on the player's top in the next battles", Capture},
    };
    return all;
}

// Finds the action by exact name, checks its argument, runs it and reports the result. On a match
// error is always overwritten, so a text left from an earlier call cannot turn success into
// failure.
bool DebugActions::Run(const std::string& name, const std::string& arg, std::string& error) {
    for (const DebugAction& a : All()) {
        if (a.name != name) continue;
        // The argument's presence is settled before the action runs, so most actions never see an
        // empty one. The two enemy overrides are let through without an argument, which
        // EnemyOverride accepts.
        if (a.arg.empty() && !arg.empty()) error = "debug " + name + " takes no argument";
        else if (!a.arg.empty() && arg.empty() && name != "enemy-speed" && name != "enemy-power") error = "debug " + name + " needs " + a.arg;
        else error = a.run(arg);
        // Logged after the attempt, so refused arguments and failed actions are recorded too, with
        // ok false. An unknown name never gets here and leaves no event.
        engine::EventLog::Emit("debug", {{"action", name}, {"arg", arg}, {"ok", error.empty()}});
        if (!error.empty()) error = "debug " + name + ": " + error;
        return error.empty();
    }
    // No match: the message lists the known names in table order, so the caller can correct the
    // spelling.
    std::string names;
    for (const DebugAction& a : All()) names += (names.empty() ? "" : ", ") + a.name;
    error = "no debug action '" + name + "' (" + names + ")";
    return false;
}
