// Registers every template the ui folder builds, so scenes below it can instantiate them by path.
#include "ui/UiTemplates.h"
#include "ui/UISettings.h"

void RegisterUiTemplates() { UISettings::RegisterTemplates(); }
