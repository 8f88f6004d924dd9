// Draws the debug panel's sections with ImGui and runs what they ask through the debug actions.
#include "ui/DebugPanel.h"
#include "common/CaptureConfig.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/services/Ads.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/UISystem.h"
#include "state/Data.h"
#include "state/DataConfig.h"
#include "state/Localization.h"
#include "state/ThirdPartyConfig.h"
#include "services/ThirdPartyManager.h"
#include "ui/DebugActions.h"
#include <imgui.h>
#include <array>
#include <map>
#include <string>

namespace {

// Draws the debug panel, the overlay and the mediation window every frame from one ImGui callback,
// which Install hooks up once. Each section reads live state straight from the game's classes and
// keeps only half-typed input in the shared g. Buttons and switches send their request as text
// through Do to DebugActions::Run, and the outcome lands in g.message at the panel's foot.
// Parameter edits are the exception: they write to DataConfig directly. Overlay and
// MediationDebuggerWindow run before the open test, so they work with the panel closed.
struct PanelState {
    bool installed = false;
    bool enabled = false;
    bool open = false;
    // Contents of the number boxes, not the game's own state: they start at these values and reach
    // the game only when the button beside them is pressed.
    int league = 1, battle = 1, coins = 1000, missionDay = 1, enemySpeed = 1, enemyPower = 1;
    // Arms the reset button; cleared again by the reset itself.
    bool confirmReset = false;
    // Zero-filled, so it starts as an empty C string, and an empty filter lists every parameter.
    std::array<char, 64> filter{};
    // Capture shares this map and puts "capture." before its keys, so its fields cannot collide
    // with parameter keys.
    std::map<std::string, std::array<char, 128>> edits;  // parameter key -> text being typed
    std::string message;
    // Ring buffer of the last 120 frame times in milliseconds; frameAt only counts up and is
    // reduced modulo 120 on use, so frame 120 overwrites slot 0.
    std::array<float, 120> frameMs{};
    size_t frameAt = 0;
} g;

// Runs one action and replaces the previous message: Do("jump", "2-3") leaves "jump 2-3: done" on
// success, or the action's own error text.
void Do(const std::string& action, const std::string& arg = "") {
    std::string error;
    g.message = DebugActions::Run(action, arg, error) ? action + " " + arg + ": done" : error;
}

void Progress() {
    if (!ImGui::CollapsingHeader("Progress", ImGuiTreeNodeFlags_DefaultOpen)) return;
    // Both indices count from zero and are shown from one: level 1 with sub-level 2 reads "League
    // 2, battle 3".
    ImGui::Text("League %d, battle %d, coins %d", Data::CurrentLevel() + 1, Data::CurrentSubLevel() + 1, Data::CurrentCoin());
    // Widths are multiples of the font size, so the boxes grow with the window's font scale. The
    // setting holds for one item, hence the repeat before each box.
    ImGui::SetNextItemWidth(ImGui::GetFontSize() * 5.5f);
    ImGui::InputInt("league", &g.league);
    ImGui::SetNextItemWidth(ImGui::GetFontSize() * 5.5f);
    ImGui::InputInt("battle", &g.battle);
    ImGui::SameLine();
    // InputInt sets no limits, so zero or negative numbers can be sent; the action does the
    // checking and its refusal shows as the message.
    if (ImGui::Button("Jump")) Do("jump", std::to_string(g.league) + "-" + std::to_string(g.battle));
    ImGui::SetNextItemWidth(ImGui::GetFontSize() * 5.5f);
    ImGui::InputInt("coins", &g.coins, 100, 1000);
    ImGui::SameLine();
    if (ImGui::Button("Grant")) Do("coins", std::to_string(g.coins));
    ImGui::SetNextItemWidth(ImGui::GetFontSize() * 5.5f);
    ImGui::InputInt("mission day", &g.missionDay);
    ImGui::SameLine();
    if (ImGui::Button("Set day")) Do("mission-day", std::to_string(g.missionDay));
    ImGui::Checkbox("I mean it", &g.confirmReset);
    ImGui::SameLine();
    // BeginDisabled must be paired with EndDisabled even when its argument is false, so the
    // closing call stands outside the button's branch.
    ImGui::BeginDisabled(!g.confirmReset);
    if (ImGui::Button("Reset all data")) {
        // Unticks the box so that a second reset needs a fresh confirmation.
        g.confirmReset = false;
        Do("reset");
    }
    ImGui::EndDisabled();
}

void Parameters() {
    if (!ImGui::CollapsingHeader("Parameters")) return;
    // Folds every mode other than 1 into 0, so one of the two radio buttons is always marked.
    int mode = Quorvane::DataConfig::DataConfigMode() == 1 ? 1 : 0;
    if (ImGui::RadioButton("remote values", mode == 0)) Do("params", "remote");
    ImGui::SameLine();
    if (ImGui::RadioButton("local values", mode == 1)) Do("params", "local");
    if (ImGui::Button("Copy remote data")) Do("remote-data");
    ImGui::SameLine();
    if (ImGui::Button("Template fetch")) Do("template-fetch");
    // Both the manager and its firebase part may be absent; the status line is then left out and
    // the rest of the section still draws.
    if (ThirdPartyManager* m = ThirdPartyManager::Instance(); m && m->firebase) {
        const ThirdParty::FirebaseModel& fm = m->firebase->model;
        ImGui::Text("Template remote config: %s, last fetch %s, %s", fm.status().c_str(), ThirdParty::NameOf(fm.lastFetchStatus()),
                    fm.isFetchFirebase() ? "handled" : "waiting");
    }
    if (!DebugActions::remoteData.empty()) {
        // The size passed counts the string's terminator, hence the + 1. Read-only mode allows
        // selecting and copying but keeps ImGui from editing the string's storage behind its back.
        ImGui::InputTextMultiline("##remote", DebugActions::remoteData.data(), DebugActions::remoteData.size() + 1,
                                  ImVec2(-1, 300), ImGuiInputTextFlags_ReadOnly);
    }
    ImGui::InputText("filter", g.filter.data(), g.filter.size());
    const std::string filter = g.filter.data();
    const auto& table = Quorvane::DataConfig::Table();
    // The row number doubles as the Param value in the cast below, so the table must stay in the
    // order of the enum.
    for (size_t i = 0; i < table.size(); ++i) {
        const std::string& key = table[i].key;
        // A case-sensitive substring match on the key.
        if (!filter.empty() && key.find(filter) == std::string::npos) continue;
        // A buffer is made and filled the first time its row is drawn. Refilling it each frame
        // would wipe out what is being typed.
        auto [it, fresh] = g.edits.try_emplace(key);
        if (fresh) {
            std::string v = Quorvane::DataConfig::ToText(Quorvane::DataConfig::GetLocal(static_cast<Quorvane::Param>(i)));
            // copy adds no terminator. It writes at most 127 characters into a zero-filled buffer
            // of 128, so the last byte stays zero and long values are cut.
            v.copy(it->second.data(), it->second.size() - 1);
        }
        ImGui::SetNextItemWidth(ImGui::GetFontSize() * 9.0f);
        // Enter writes the local value (and turns the local mode on), as --param does.
        if (ImGui::InputText(key.c_str(), it->second.data(), it->second.size(), ImGuiInputTextFlags_EnterReturnsTrue)) {
            std::string error;
            // Bypasses Do, so DebugActions::Run is not involved; the result still goes to the same
            // message line.
            g.message = Quorvane::DataConfig::SetLocalFromText(key, it->second.data(), error) ? key + " set" : key + ": " + error;
        }
    }
}

// The advert test panel: the template's controller with its own units, its states, and the SDK's debugger.
void TemplateAdverts() {
    ThirdPartyManager* m = ThirdPartyManager::Instance();
    ThirdParty::AppLovinController* c = m ? m->appLovin.get() : nullptr;
    // Nothing below may touch the controller until it exists and reports itself initialised; until
    // then one grey line tells which of the two is lacking.
    if (!c || !c->model.IsInitialized) {
        ImGui::TextDisabled("Template adverts: %s", c ? "waiting for the consent answer" : "no service manager");
        return;
    }
    // Remembers which controller already has the handlers. This function runs every frame the
    // section is open, and without the check each frame would add another pair.
    static ThirdParty::AppLovinController* wiredTo = nullptr;
    static bool rewardedLoaded = false;
    if (wiredTo != c) {
        wiredTo = c;
        // The controller reports through this callback whether a rewarded advert is loaded; the
        // flag outlives the frame and enables the button below.
        c->LoadedRewardThenEnableToButton([](bool on) { rewardedLoaded = on; });
        c->model.RewardedAdCallback.Add([](bool rewarded) { g.message = rewarded ? "template rewarded: paid" : "template rewarded: not paid"; });
    }
    const auto& md = c->model;
    ImGui::Text("Template: interstitial %s (retry %d), rewarded %s (retry %d)", ThirdParty::NameOf(md.interstitialState()),
                md.interstisialRetryAttempt(), ThirdParty::NameOf(md.rewardedState()), md.rewardedRetryAttempt());
    if (ImGui::Button("Template interstitial")) Do("template-ad", "interstitial");
    ImGui::SameLine();
    // With the reward skip on, the button works without a loaded advert.
    ImGui::BeginDisabled(!rewardedLoaded && !md.SkipReward);
    if (ImGui::Button("Template rewarded")) Do("template-ad", "rewarded");
    ImGui::EndDisabled();
    ImGui::SameLine();
    // The checkbox flips a local copy, and the action gets the new value as "on" or "off"; the
    // next frame reads the model again.
    bool skip = md.SkipReward;
    if (ImGui::Checkbox("Skip reward", &skip)) Do("skip-reward", skip ? "on" : "off");
    if (ImGui::Button("Mediation debugger")) Do("mediation-debugger");
}

void MediationDebuggerWindow() {
    // A reference to the flag itself, so the window's close button clears it through the pointer
    // given to Begin.
    bool& open = engine::Ads::MediationDebuggerOpen();
    if (!open) return;
    const float w = static_cast<float>(engine::Screen::windowWidth);
    // FirstUseEver applies the place and size only when ImGui has none stored, so a window the
    // tester moved stays put. At 1080 pixels wide it starts 43 from the left and is 994 wide;
    // height 0 fits the content.
    ImGui::SetNextWindowPos(ImVec2(w * 0.04f, static_cast<float>(engine::Screen::windowHeight) * 0.3f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(w * 0.92f, 0), ImGuiCond_FirstUseEver);
    // Begin returns false when the window is collapsed, yet End must still be called, so it stands
    // outside the branch. EndTable differs: it is called only if BeginTable returned true.
    if (ImGui::Begin("Mediation debugger", &open)) {
        // Brings the text to 22 pixels whatever size the font was baked at.
        ImGui::SetWindowFontScale(22.0f / engine::ui::Fonts::kBakedSize);
        ImGui::Text("SDK: %s", engine::Ads::IsInitialized() ? "up" : "not started");
        ImGui::Text("SDK key: %s", engine::Ads::SdkKeySet() ? "set" : "not set (services.json: ad_sdk_key)");
        ImGui::Text("Personalised adverts: %s", engine::Ads::HasUserConsent() ? "yes" : "no (consent withdrawn)");
        ImGui::Text("Fill: %s", engine::Ads::Fill() == engine::AdFillMode::Fill     ? "fill"
                                : engine::Ads::Fill() == engine::AdFillMode::NoFill ? "nofill"
                                                                                     : "fail");
        if (ImGui::BeginTable("units", 3, ImGuiTableFlags_Borders | ImGuiTableFlags_RowBg)) {
            ImGui::TableSetupColumn("unit");
            ImGui::TableSetupColumn("format");
            ImGui::TableSetupColumn("state");
            ImGui::TableHeadersRow();
            for (const auto& u : engine::Ads::Units()) {
                ImGui::TableNextRow();
                ImGui::TableNextColumn();
                ImGui::TextUnformatted(u.name.c_str());
                ImGui::TableNextColumn();
                ImGui::TextUnformatted(u.format == engine::AdFormat::Rewarded ? "rewarded"
                                       : u.format == engine::AdFormat::Banner ? "banner"
                                                                              : "interstitial");
                ImGui::TableNextColumn();
                // Banners have no load state here and always read "created"; for the others ready
                // wins over loading.
                ImGui::TextUnformatted(u.format == engine::AdFormat::Banner ? "created" : u.ready ? "ready" : u.loading ? "loading" : "empty");
            }
            ImGui::EndTable();
        }
        ImGui::Text("banner %s", engine::Ads::IsBannerShowing() ? "showing" : "hidden");
    }
    ImGui::End();
}

void Services() {
    if (!ImGui::CollapsingHeader("Adverts and notifications")) return;
    if (ImGui::Button("Interstitial")) Do("ad", "interstitial");
    ImGui::SameLine();
    if (ImGui::Button("Rewarded video")) Do("ad", "rewarded");
    // May return early with a single grey line; the buttons after it are drawn regardless.
    TemplateAdverts();
    if (ImGui::Button("Reminder in 60 s")) Do("notification", "reminder");
    ImGui::SameLine();
    if (ImGui::Button("Template notification in 60 s")) Do("notification", "template");
    if (ImGui::Button("Template start-up")) Do("template-start");
}

void Battle() {
    if (!ImGui::CollapsingHeader("Battle", ImGuiTreeNodeFlags_DefaultOpen)) return;
    // An empty override string means that the enemy table's own value applies.
    ImGui::Text("Enemy speed %s, power %s", Data::EnemySpeedDebug().empty() ? "as the table" : Data::EnemySpeedDebug().c_str(),
                Data::EnemyPowerDebug().empty() ? "as the table" : Data::EnemyPowerDebug().c_str());
    ImGui::SetNextItemWidth(ImGui::GetFontSize() * 5.5f);
    ImGui::InputInt("speed", &g.enemySpeed);
    ImGui::SameLine();
    if (ImGui::Button("Set speed")) Do("enemy-speed", std::to_string(g.enemySpeed));
    ImGui::SameLine();
    if (ImGui::Button("Speed off")) Do("enemy-speed", "off");
    ImGui::SetNextItemWidth(ImGui::GetFontSize() * 5.5f);
    ImGui::InputInt("power", &g.enemyPower);
    ImGui::SameLine();
    if (ImGui::Button("Set power")) Do("enemy-power", std::to_string(g.enemyPower));
    ImGui::SameLine();
    if (ImGui::Button("Power off")) Do("enemy-power", "off");
    // The switches here edit copies that are read afresh each frame, so a box shows what the game
    // holds and falls back if the action refuses.
    bool props = Data::IsShowStageProp();
    if (ImGui::Checkbox("Arena decorations", &props)) Do("decorations", props ? "on" : "off");
    bool overlay = DebugActions::overlay;
    if (ImGui::Checkbox("Frame and physics overlay", &overlay)) Do("overlay", overlay ? "on" : "off");
}

void Capture() {
    if (!ImGui::CollapsingHeader("Capture mode")) return;
    // Held by reference, so the test after the checkbox already sees a configuration that its
    // action has created or removed in this same frame.
    std::optional<CaptureConfig>& config = CaptureConfig::Current();
    bool on = config.has_value();
    if (ImGui::Checkbox("Cannons on the player's top from the next battle", &on)) Do("capture", on ? "IsSetupCannon=true" : "off");
    if (!config) return;
    // Used only to fill a field's buffer on first sight; afterwards the buffer keeps the typed
    // text.
    const std::pair<const char*, std::string> fields[] = {
        {"FiringInterval", std::to_string(config->FiringInterval)}, {"BulletForce", std::to_string(config->BulletForce)},
        {"BulletSpeed", std::to_string(config->BulletSpeed)},       {"BulletScale", std::to_string(config->BulletScale)},
        {"BulletCollisionRate", std::to_string(config->BulletCollisionRate)},
    };
    for (const auto& [name, value] : fields) {
        auto [it, fresh] = g.edits.try_emplace(std::string("capture.") + name);
        if (fresh) value.copy(it->second.data(), it->second.size() - 1);
        ImGui::SetNextItemWidth(ImGui::GetFontSize() * 9.0f);
        if (ImGui::InputText(name, it->second.data(), it->second.size(), ImGuiInputTextFlags_EnterReturnsTrue))
            Do("capture", std::string(name) + "=" + it->second.data());
    }
}

void LanguageSection() {
    if (!ImGui::CollapsingHeader("Language", ImGuiTreeNodeFlags_DefaultOpen)) return;
    // The entries in the order of the stored values; the names are the languages' own.
    const char* names[] = {"Device", "English", "日本語", "简体中文", "繁體中文"};
    for (const char* n : names) engine::ui::Fonts::Collect(n);
    // Called without an argument it returns the stored choice, which serves directly as the index
    // into names.
    int current = Data::SetSystemLanguage();
    ImGui::SetNextItemWidth(ImGui::GetFontSize() * 9.0f);
    // Sends the index as text, so picking 日本語 runs "language" with "2". Reordering names would
    // change what each entry stores.
    if (ImGui::Combo("override", &current, names, 5)) Do("language", std::to_string(current));
    ImGui::SameLine();
    ImGui::Text("now %s", std::string(Localization::Code(Localization::Effective())).c_str());
}

void Overlay() {
    // Recorded before the overlay test, so the history is already there when the overlay is
    // switched on. Unscaled time keeps the figures true while the game is slowed or paused.
    g.frameMs[g.frameAt++ % g.frameMs.size()] = engine::Time::unscaledDeltaTime * 1000.0f;
    if (!DebugActions::overlay) return;
    float sum = 0.0f, worst = 0.0f;
    for (float ms : g.frameMs) {
        sum += ms;
        worst = std::max(worst, ms);
    }
    const float avg = sum / static_cast<float>(g.frameMs.size());
    // Bottom left, clear of the panel and of the menu's coin counter.
    ImGui::SetNextWindowPos(ImVec2(10, static_cast<float>(engine::Screen::windowHeight) - 10), ImGuiCond_Always, ImVec2(0, 1));
    ImGui::SetNextWindowBgAlpha(0.6f);
    // NoInputs lets touches pass through to the game beneath.
    ImGui::Begin("##overlay", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                           ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoFocusOnAppearing);
    ImGui::SetWindowFontScale(22.0f / engine::ui::Fonts::kBakedSize);
    const auto phys = engine::Physics::CurrentStats();
    // The rate comes from the mean: a steady 20 ms gives 50.0 fps. The test avoids dividing by
    // zero before any time has been recorded.
    ImGui::Text("%.1f fps  %.2f ms (worst %.1f)", avg > 0 ? 1000.0f / avg : 0.0f, avg, worst);
    ImGui::Text("time scale %.2f  frame %lld", engine::Time::timeScale, static_cast<long long>(engine::Time::frameCount));
    ImGui::Text("bodies %d  touching pairs %d", phys.bodies, phys.touchingPairs);
    ImGui::Text("scene %s", engine::SceneManager::ActiveSceneName().c_str());
    ImGui::End();
}

void Draw() {
    Overlay();
    MediationDebuggerWindow();
    if (!g.open) return;
    const float w = static_cast<float>(engine::Screen::windowWidth);
    ImGui::SetNextWindowPos(ImVec2(w * 0.04f, 60), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(w * 0.92f, static_cast<float>(engine::Screen::windowHeight) * 0.7f), ImGuiCond_FirstUseEver);
    // The close button writes to the same flag that Toggle flips and IsOpen reports.
    if (ImGui::Begin("Debug", &g.open)) {
        ImGui::SetWindowFontScale(22.0f / engine::ui::Fonts::kBakedSize);
        Progress();
        Battle();
        LanguageSection();
        Parameters();
        Capture();
        Services();
        // Passed through "%s" because the message can hold typed text, and a percent sign in it
        // would otherwise be read as a format.
        if (!g.message.empty()) ImGui::TextWrapped("%s", g.message.c_str());
    }
    ImGui::End();
}

}  // namespace

// Can be called again: the flags take the new value, but the draw handler is added only once, as a
// second one would draw everything twice per frame.
void DebugPanel::Install(bool enabled) {
    g.enabled = enabled;
    g.open = enabled;
    if (g.installed) return;
    g.installed = true;
    engine::ui::UISystem::onImGui.Add([] { Draw(); });
}

// Asks for the remote key on every call, so a value that arrives later takes effect without a new
// Install.
bool DebugPanel::Available() {
    return g.enabled || ThirdParty::ConfigData::GetValue<bool>(ThirdParty::Config::EnableProdDebug);
}

void DebugPanel::Toggle() {
    if (!Available()) return;
    g.open = !g.open;
    // Emitted after the flip, so the event carries the new state.
    engine::EventLog::Emit("debug_panel", {{"open", g.open}});
}

bool DebugPanel::IsOpen() { return g.open; }
