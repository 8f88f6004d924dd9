// The template's consent screen: pages in canvas groups, two answer toggles over the template's own stored answers.
#pragma once
#include "platform/core/EventBus.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"
#include <vector>

namespace HyperCasualTemplate {

class GDPR_UI : public engine::Component {
public:
    enum class GdprCheckState { NotRead = 0, ManageDataSettings = 1, Agree = 2 };

    engine::Ref<engine::ui::CanvasGroup> root;
    engine::Ref<engine::ui::Toggle> toggleAnalyticsSupport;
    engine::Ref<engine::ui::Toggle> toggleAdvertising;
    std::vector<engine::Ref<engine::ui::Text>> needChangeProductNames;
    std::vector<engine::Ref<engine::ui::CanvasGroup>> pages;
    int currentPage = 0;
    bool isAtt = false;  // a device that asks its own tracking question shows no screen of ours

    // Builds the screen with its four pages on a canvas of its own.
    static GDPR_UI* Create(int sortingOrder);

    // The creation step, once its parts are built: hidden once agreed, outside consent regions or with isAtt.
    void OnCreated();
    void Start() override;

    void ChangeActivePage(int index);
    void SupportThat();
    void OpenPrivacyPolicy();
    bool IsShowGdpr() const { return isShowGdpr_; }
    engine::Event<bool> OnChangeIsShowGdpr;

private:
    void SetShowGdpr(bool shown);
    bool isShowGdpr_ = false;
};

}  // namespace HyperCasualTemplate
