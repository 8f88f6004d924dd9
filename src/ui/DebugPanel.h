// The tester's debug panel (a Dear ImGui window) and its frame-time and physics overlay.
#pragma once

class DebugPanel {
public:
    // With `enabled` (--debug) the panel opens at start; otherwise F12 opens it only while the remote
    // key EnableProdDebug is on, so a release build's players never meet it.
    static void Install(bool enabled);
    static bool Available();
    static void Toggle();
    static bool IsOpen();
};
