// A camera's settled layer: the opaque meshes that have not changed for a few frames, drawn once and copied in.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Software GL spends most of a still menu's frame shading the same table, trees and sky again. A camera
// that clears the whole of its rect keeps those meshes' colour and depth in a multisampled target of its
// own and, while neither they nor the camera change, starts each frame from a copy of it; only the meshes
// that moved (a spinning top), shadows, transparent meshes, lines and particles are drawn on top.
class SettledLayer {
public:
    // Frames an item (and then the layer as a whole) must stay the same before it is drawn into the layer:
    // what changes every frame never costs a layer build, what stops soon gets one.
    static constexpr int kSettleFrames = 3;

    enum class Use {
        None,   // draw everything as usual this frame
        Build,  // draw the marked items into the layer, copy it in, then draw the rest
        Reuse,  // copy the layer in, then draw the rest
    };
    struct Item {
        std::uint64_t id;    // the renderer's
        std::uint64_t hash;  // everything its pixels depend on: matrix, mesh data version, material values
        bool opaque;         // only fully opaque items may join (blending needs what lies behind)
    };

    // Once a frame: the camera-wide state the layer's pixels depend on (view, light, sky, viewport) and the
    // camera's items. Marks in inLayer (one per item) those the layer holds this frame.
    Use Plan(std::uint64_t sceneKey, const std::vector<Item>& items, std::vector<char>& inLayer);
    // After a Build that could not be carried out: nothing is held, the next plan starts over.
    void Forget();

    // GL side. BindForDrawing makes (or remakes, on a new size or context) the layer's target and binds it.
    bool BindForDrawing(int width, int height, int samples, std::uint64_t context);
    // Copies colour and depth of the rectangle into the framebuffer target (same size and samples).
    void CopyTo(unsigned target, int x, int y, int w, int h) const;
    void Release();
    ~SettledLayer();

    // Per camera, for the renderer; layers of cameras that drew nothing this frame are released.
    static SettledLayer& For(std::uint64_t cameraId, std::uint64_t frame);
    static void DropUnused(std::uint64_t frame);
    static void ReleaseAll();
    static std::size_t Count();

private:
    struct Seen {
        std::uint64_t hash = 0;
        int still = 0;  // frames it has kept that hash
        std::uint64_t visit = 0;
    };
    std::vector<std::pair<std::uint64_t, Seen>> seen_;  // by item id, sorted
    std::uint64_t visit_ = 0;
    std::uint64_t lastKey_ = 0;
    int keyStill_ = 0;
    std::uint64_t builtKey_ = 0;
    bool built_ = false;
    std::uint64_t usedFrame_ = 0;

    std::uint64_t context_ = 0;
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0, samples_ = 0;
};

// Hashing for the keys above (FNV-1a over the bytes, then mixed).
std::uint64_t HashBytes(std::uint64_t h, const void* data, std::size_t n);
template <class T>
std::uint64_t HashValue(std::uint64_t h, const T& v) {
    return HashBytes(h, &v, sizeof(T));
}

}  // namespace engine
