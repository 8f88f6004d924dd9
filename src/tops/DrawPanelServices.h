// What the drawing panel offers other pieces and asks of the scene that holds it, as bindable services.
#pragma once
#include <glm/vec2.hpp>

// The drawing panel's area on screen: a drag that starts there draws, it does not steer.
class DrawingPanelArea {
public:
    virtual ~DrawingPanelArea() = default;
    virtual bool IsScreenPointInArea(glm::vec2 screen) const = 0;
};

// Who shows the clear button outside the battle (the top scene, the endless menu). With none bound the
// panel shows its own button.
class ClearLinesButton {
public:
    virtual ~ClearLinesButton() = default;
    virtual void SetActiveButtonClearLines(bool active) = 0;
};
