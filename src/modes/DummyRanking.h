// The endless leaderboard popup of the endless menu: the top ten and the three places either side of the player.
#pragma once
#include "modes/DummyRankingField.h"
#include "platform/core/GameObject.h"
#include "state/DataListeners.h"
#include <vector>

namespace engine::ui { class Text; class Image; class Button; class CanvasGroup; }

struct DummyRankingElement {
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::ui::Image> bgImage;
    engine::Ref<engine::ui::Text> rankText, nameText, scoreText;
    void Show(const dummy_ranking::Entry* e, bool isPlayer);
};

class DummyRanking : public engine::Component, public EndlessRecordListener {
public:
    static inline bool isNewRecord = false;  // a new high score since the run began
    static inline bool needShow = false;     // a run just ended: the menu opens the board once

    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::Ref<engine::ui::Text> messageText;
    engine::Ref<engine::ui::Button> okButton;
    engine::Ref<engine::ui::Button> pupupBackground;
    std::vector<DummyRankingElement> top10;
    std::vector<DummyRankingElement> aroundYouUpper3;
    DummyRankingElement youElement;
    std::vector<DummyRankingElement> aroundYouLower3;

    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void OnEndlessNewRecord() override { isNewRecord = true; }

    void Open();
    void Close();
    bool IsOpen() const;
    const dummy_ranking::Field& field() const { return field_; }

    static DummyRanking* Create(engine::Transform* canvas);

private:
    void SetOpen(bool open);
    dummy_ranking::Field field_;
};
