// The treasure-box reveal of a won top: the box drops in, opens on GET IT, the top rises out and joins the player's tops.
#pragma once
#include "common/SkinRewardReveal.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/ui/Controls.h"
#include "progression/ResultFeatures.h"
#include <functional>
#include <string>

class TopVipRewardPanel : public engine::Component {
public:
    static inline const std::string kTemplate = "Prefabs/UI/TopVipReward";

    engine::Ref<engine::GameObject> TreasureBox, lid, TopVip, Shine, TopVipRewardCanvas;
    engine::Ref<engine::ui::RectTransform> topIcon;
    engine::Ref<engine::ui::Button> buttonGetIt;
    std::string skinId;
    std::function<void()> callback;  // raised once the reveal is over

    void Start() override;

    // The box animation's three moments, in this order.
    void ShowGetIt();
    void GetIt();
    void CollectTopVip();
    void Finish();

private:
    engine::Routine Play();
    bool opened_ = false;
    bool finished_ = false;
};

// The win panel's reward step and the reveal other features call: both open the panel above.
class TopVipRewardFeature : public TopVipReward, public SkinRewardReveal {
public:
    bool Due() const override;
    void Show(engine::Transform* parent, std::function<void()> done) override;
    void Present(const std::string& skinId, std::function<void()> done) override;

private:
    static void Open(engine::Transform* parent, const std::string& skinId, std::function<void()> done);
};
