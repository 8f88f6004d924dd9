// The shared coin flight of the win, loss and reward panels.
#include "progression/CoinFlight.h"
#include "common/Global.h"
#include "platform/core/Random.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Factory.h"
#include "progression/ResultRules.h"
#include "progression/UICoin.h"
#include "state/Data.h"
#include "state/DataConfig.h"
#include <memory>

namespace ui = engine::ui;

namespace CoinFlight {
namespace {

// Viewport pixels to the anchored position of a bottom-left anchored child of the canvas root.
glm::vec2 ToCanvas(engine::GameObject& root, glm::vec2 screen) {
    // A root without a RectTransform has no placement to invert, so the point is returned
    // unchanged.
    auto* rt = root.GetComponent<ui::RectTransform>();
    if (!rt) return screen;
    ui::Placement p = rt->placement();
    // Undoes the placement's offset and scale, then measures from the rect's lower corner. With
    // offset 100, scale 0.5 and min -540, screen x 370 becomes 540 and then 1080.
    glm::vec2 local = (screen - p.offset) / p.scale;
    return local - p.local.min;
}

// Quadratic curve: t = 0 gives a, t = 1 gives b, and c only bends the way between. Halfway the
// weights are 0.25, 0.5 and 0.25.
glm::vec2 Bezier(glm::vec2 a, glm::vec2 c, glm::vec2 b, float t) {
    float u = 1.0f - t;
    return u * u * a + 2.0f * u * t * c + t * t * b;
}

}  // namespace

// An element without a RectTransform yields the viewport origin.
glm::vec2 ScreenCentre(const engine::GameObject& element) {
    if (auto* rt = element.GetComponent<ui::RectTransform>()) return rt->screenRect().center();
    return glm::vec2(0.0f);
}

engine::Routine Fly(engine::Transform* layer, StartPoint start, engine::Ref<UICoin> counter, std::function<void()> onLastCoin) {
    // The plan is made once, before the first coin, and every coin shares it, so number, pace and
    // flight time stay fixed.
    results::CoinFlightPlan plan =
        results::PlanCoinFlight(Data::CurrentCoin(), Data::CurrentUICoin, Quorvane::DataConfig::Get_Quorvane_Coin_MovingSpeed());
    ui::Canvas* canvas = layer ? ui::Canvas::RootOf(layer->gameObject()) : nullptr;
    // Held as a Ref because the canvas can disappear while the routine waits between coins; it is
    // tested again for each one.
    engine::Ref<engine::GameObject> root = canvas ? &canvas->gameObject() : nullptr;
    auto landed = std::make_shared<int>(0);
    // Every coin's landing closure is a copy, so the callback sits in shared storage that lives
    // until the last closure is gone.
    auto finish = std::make_shared<std::function<void()>>(std::move(onLastCoin));
    for (int i = 0; i < plan.numCoin; ++i) {
        bool last = i == plan.numCoin - 1;
        auto land = [plan, last, landed, finish] {
            ++*landed;
            // The shown figure and the balance are both read at landing, not at launch.
            Data::CurrentUICoin = results::CounterAfterCoin(Data::CurrentUICoin, plan, last, Data::CurrentCoin());
            if (last) {
                Global::PlaySound("coin_chime");
                if (*finish) (*finish)();
            }
        };
        // With no canvas nothing can be drawn, so the coin lands at once; the counter and the
        // callback still get their turn.
        if (!root) {
            land();
        } else {
            glm::vec2 from = ToCanvas(*root.get(), start ? start() : glm::vec2(0.0f));
            // Without a counter icon the coins head for a fixed spot in canvas units, which
            // therefore skips ToCanvas.
            glm::vec2 to = counter && counter->iconCoin ? ToCanvas(*root.get(), ScreenCentre(counter->iconCoin->gameObject()))
                                                        : glm::vec2(120.0f, 1820.0f);
            // The curve bows sideways and up, so the coins read as tossed rather than slid.
            glm::vec2 control = (from + to) * 0.5f + glm::vec2(engine::Random::Range(-260.0f, 260.0f), 220.0f);
            ui::Image* coin = ui::MakeImage(root.get(), "UIItemCoin", ui::Shape::Coin,
                                            ui::Placing{{0, 0}, {0, 0}, {0.5f, 0.5f}, from, {110, 110}}, ui::style::kCoin);
            coin->raycastTarget = false;
            // The tween callbacks keep Refs and test them, since the coin may be destroyed before
            // its flight ends.
            engine::Ref<engine::GameObject> coinObj = &coin->gameObject();
            engine::Ref<ui::RectTransform> rt = coin->GetComponent<ui::RectTransform>();
            Global::PlaySound("coin_fly");
            engine::Tween::Value(0.0f, 1.0f, plan.flightSeconds,
                                 [rt, from, control, to](float t) {
                                     if (rt) rt->anchoredPosition = Bezier(from, control, to, t);
                                 })
                .SetEase(engine::Ease::InQuad)
                .SetLink(coinObj.get())
                .OnComplete([coinObj, land] {
                    if (coinObj) engine::GameObject::Destroy(coinObj.get());
                    land();
                });
        }
        // Random gaps separate the launches. None follows the last coin, so the routine finishes
        // while that coin is still in the air.
        if (!last) co_await engine::Wait(engine::Random::Range(0.0f, plan.maxGap));
    }
}

}  // namespace CoinFlight
