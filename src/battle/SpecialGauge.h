// The special attack's drawn pieces: the charging gauge (fill with a grey flash on a gain), the ready glow, the bolt.
#pragma once
#include "platform/ui/Graphics.h"

// A capsule that fills from the left with a lightning mark at its head. `specialPercent` is the shown
// value (it overshoots a little on a gain), `grayHitColPow` the strength of the grey flash over the fill.
class SpecialGauge : public engine::ui::Graphic {
public:
    float specialPercent = 0.0f;
    float grayHitColPow = 0.0f;
    bool burning = false;  // a burst drains the gauge in hot colours
    void Draw(const engine::ui::DrawContext& ctx) override;
};

// A pulsing halo round the ready button; with `burst` set it also throws one expanding ring (the start
// of the ready state) that fades in `burstSeconds`.
class SpecialGlow : public engine::ui::Graphic {
public:
    SpecialGlow() { raycastTarget = false; }
    float burstSeconds = 0.5f;
    void Play();  // the expanding ring, from its start
    void Draw(const engine::ui::DrawContext& ctx) override;

private:
    double playedAt_ = -1.0;
};

// The lightning mark alone (the ready button's face), in its colour with a soft shadow.
class SpecialBoltIcon : public engine::ui::Graphic {
public:
    SpecialBoltIcon() { raycastTarget = false; }
    void Draw(const engine::ui::DrawContext& ctx) override;
};
