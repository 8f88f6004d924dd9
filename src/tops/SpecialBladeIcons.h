// The special blade's drawn icons: the blade emblem on its buttons and the video badge of a paid use.
#pragma once
#include "platform/ui/Graphics.h"

// A four-edged steel blade round a gold hub, turned by `angle` degrees (the menu button turns it slowly).
class BladeEmblem : public engine::ui::Graphic {
public:
    BladeEmblem() { raycastTarget = false; }
    float angle = 0.0f;
    float spinDegreesPerSecond = 0.0f;
    void Draw(const engine::ui::DrawContext& ctx) override;
};

// What a button's corner badge shows: uses left are a number label; these are the two icon states.
enum class BladeBadgeIcon { Play, Video };

// A round badge with a play triangle, or a camera with one when a video is needed.
class BladeBadge : public engine::ui::Graphic {
public:
    BladeBadge() { raycastTarget = false; }
    BladeBadgeIcon icon = BladeBadgeIcon::Video;
    void Draw(const engine::ui::DrawContext& ctx) override;
};
