// Bracket visibility.
#include "progression/TournamentSheet.h"
#include "state/Data.h"

// Turns the listed bracket objects on or off as a group, passing over null entries; a challenge
// stage hides them.
void TournamentSheet::Show() {
    for (engine::GameObject* o : objects)
        if (o) o->SetActive(true);
}

void TournamentSheet::Hide() {
    for (engine::GameObject* o : objects)
        if (o) o->SetActive(false);
}

void TournamentSheet::SwitchView() {
    if (Data::IsChallengeStage) Hide();
    else Show();
}
