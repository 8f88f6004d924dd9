// Bracket visibility.
#include "progression/TounamentSheet.h"
#include "state/Data.h"

// Switches a list of bracket objects on or off together, skipping null entries; SwitchView hides
// them for challenge stages.
void TounamentSheet::Show() {
    for (engine::GameObject* o : objects)
        if (o) o->SetActive(true);
}

void TounamentSheet::Hide() {
    for (engine::GameObject* o : objects)
        if (o) o->SetActive(false);
}

void TounamentSheet::SwitchView() {
    if (Data::IsChallengeStage) Hide();
    else Show();
}
