// The result screens' templates: win, champion, perfect, loss, league reward, amount label, flying coin.
#pragma once

// Registers the templates under "Prefabs/UI/..." (and the trophies); the app calls it before the
// battle code registers its plain stand-ins, so these are the panels that open.
void RegisterResultPanels();
