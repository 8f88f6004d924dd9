// The menu's brush panel: the selected brush's round button, the list in the remote order, buying and uses.
#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/Controls.h"
#include "tops/BrushTable.h"
#include <string>
#include <vector>

class BrushSwatch;
class DrawLine;
class UIBrushSelection;

class UIBrushButton : public engine::Component {
public:
    BrushType brushType = BrushType::Normal;
    engine::Ref<engine::ui::Text> priceT;
    engine::Ref<engine::GameObject> videoT, lockT, coinframeT, batch;
    engine::Ref<engine::ui::Text> batchText;
    engine::Ref<engine::GameObject> selectedT;  // the ring round the brush in use
    bool initialized = false, isUnlock = false, isCanBuy = false, isCanUse = false;
    int brushPrice = 0, usagesCount = 0, numCount = 0;
    UIBrushSelection* panel = nullptr;

    void Start() override;
    void OnEnable() override;
    void UIUpdate();
    void BrushButtonClick();
    void UnlockBrush();
    std::string name() const { return BrushName(brushType); }

private:
    void ReadState();
};

class UIBrushSelection : public engine::Component {
public:
    engine::Ref<engine::GameObject> mainPanel;
    engine::Ref<engine::ui::Button> buttonBrush, buttonCancel;
    std::vector<std::string> brushList;  // the brushes with a picture; matched without regard to case
    const BrushTable* brushTable = &BrushTable::Shipped();
    engine::Ref<DrawLine> drawLine;
    engine::Ref<BrushSwatch> btnBrushImage;
    bool isOpened = false;
    bool watchingAd = false;
    int usagesCount = 0;

    // The round button on the right rail and the panel on the overlay.
    static UIBrushSelection* Build(engine::Transform* canvas, engine::Transform* overlay, DrawLine* drawLine);

    void Awake() override;
    void Start() override;

    void BrushButtonClick(const std::string& brushType);
    int GetBrushPrice(const std::string& brushType) const { return brushTable ? brushTable->GetBrushPrice(brushType) : 0; }
    void Toggle();
    void Close();
    void RefreshButtons();
    // The brush buttons in their container (mainPanel -> child 1 -> child 0 -> child 0).
    engine::Transform* ListContainer() const;

private:
    void DisplayOrder();
    bool facade_ = false;
};
