// The 3D view of a skin while the store is open: the equipped skin (then each one equipped) turning slowly
// above the store's card, seen by a camera of its own far from the arena.
#pragma once
#include "platform/core/GameObject.h"
#include <string>

class StorePanel;
namespace engine { class Camera; }

class ReviewItems : public engine::Component {
public:
    // Where the shown skin stands: away from everything the menu camera or the icon renders can see.
    static constexpr glm::vec3 kSpot{50.0f, -100.0f, -4.79f};

    engine::Ref<StorePanel> store;
    engine::Ref<engine::GameObject> view;  // the camera's object, active while the store is open
    engine::Ref<engine::GameObject> WhirligigClone;

    static ReviewItems* Build(StorePanel* store);

    void Start() override;
    void OnDestroy() override;
    const std::string& shown() const { return shownId_; }

private:
    void Open();
    void Close();
    void Show(const std::string& id);
    std::string shownId_;
    int openSub_ = 0, closeSub_ = 0, itemSub_ = 0;
};
