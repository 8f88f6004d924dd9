// The templates of the ui folder (settings panel and gear, tutorials), registered once at start-up.
#pragma once

void RegisterUiTemplates();
