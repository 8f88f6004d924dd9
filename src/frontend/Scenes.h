// Scene builders of the front end (start-up and menu).
#pragma once

namespace frontend {
void RegisterLoadingScene();
void RegisterTopScene();
}  // namespace frontend
