// Where later features join the menu: announcement popups and the store's challenger skins, bound as services.
#pragma once

// One announcement of the menu; PopupController opens the first one due, in a fixed order.
class MenuPopup {
public:
    virtual ~MenuPopup() = default;
    virtual bool Due() const = 0;
    virtual void Open() = 0;
};
// One type each, so every feature binds its own.
class ChallengeStageReleasedPopup : public MenuPopup {};
class DailyMissionClearedPopup : public MenuPopup {};
class DailyMissionNewDayPopup : public MenuPopup {};
class SkinAffordablePopup : public MenuPopup {};

// The store still holds a challenger skin the player does not own (gates the VIP challenger offer).
class ChallengerSkinStock {
public:
    virtual ~ChallengerSkinStock() = default;
    virtual bool SkinLeft() const = 0;
};
