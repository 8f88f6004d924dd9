// Scenes registered by name with builders; every load is a fresh load at the end of the frame.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A background load whose activation can be held, for the loading scene.
struct AsyncLoad {
    std::string scene;
    bool allowSceneActivation = true;
    float progress = 0.0f;  // 0.9 while held, 1 when activated
    bool isDone = false;
};

class SceneManager {
public:
    using Builder = std::function<void()>;
    static void Register(const std::string& name, Builder builder);
    static bool IsRegistered(const std::string& name);
    static std::vector<std::string> RegisteredNames();

    // Unknown names log an error and do nothing.
    static void LoadScene(const std::string& name);
    static std::shared_ptr<AsyncLoad> LoadSceneAsync(const std::string& name);
    static const std::string& ActiveSceneName();
    static std::int64_t LoadCount();  // how many loads completed, so waiters can tell a reload

    // Runs by the frame loop at the end of the frame: performs a pending load.
    static void EndOfFrame();
    static void Reset();
    // Called after a scene was built, before its first frame (the app logs and binds here).
    static inline std::function<void(const std::string&)> onSceneLoaded;
};

}  // namespace engine
