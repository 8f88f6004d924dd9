// A camera's settled layer: which items it holds from frame to frame, and its multisampled target.
#include "platform/render/SettledLayer.h"
#include "platform/render/GLDevice.h"
#include <epoxy/gl.h>
#include <algorithm>
#include <map>
#include <memory>

namespace engine {
namespace {

// Finds which of a camera's opaque meshes have stayed the same long enough to keep, and owns the
// multisampled target that keeps them. Plan does the counting without any GL call and tells the
// caller whether to draw into the target, copy from it or ignore it. built_ ties the two halves
// together: Plan sets it before the drawing happens, and Forget or Release clears it so that lost
// contents are not reused.
std::uint64_t Mix(std::uint64_t x) {
    // splitmix64's finaliser: members are summed, so each must spread over all bits.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

std::map<std::uint64_t, std::unique_ptr<SettledLayer>>& Layers() {
    static std::map<std::uint64_t, std::unique_ptr<SettledLayer>> layers;
    return layers;
}

}  // namespace

// h is the running key, so the result of chained calls depends on their order.
std::uint64_t HashBytes(std::uint64_t h, const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    h ^= 0xCBF29CE484222325ull;
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
    return Mix(h);
}

// Settling happens twice, for each item and then for the set. With kSettleFrames at 3, an item
// first seen in plan 1 is marked in plan 4; that changes the key, which has to hold until plan 7
// returns Build. Plan 8 returns Reuse if nothing changed.
SettledLayer::Use SettledLayer::Plan(std::uint64_t sceneKey, const std::vector<Item>& items, std::vector<char>& inLayer) {
    ++visit_;
    inLayer.assign(items.size(), 0);
    std::uint64_t members = 0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        auto pos = std::lower_bound(seen_.begin(), seen_.end(), it.id,
                                    [](const auto& e, std::uint64_t id) { return e.first < id; });
        if (pos == seen_.end() || pos->first != it.id) {
            pos = seen_.insert(pos, {it.id, Seen{it.hash, 0, visit_}});
        } else {
            Seen& s = pos->second;
            // An id listed twice in one plan fails the visit test the second time and drops back
            // to 0.
            const bool same = s.visit + 1 == visit_ && s.hash == it.hash;  // unchanged since the frame before
            s.still = same ? s.still + 1 : 0;
            s.hash = it.hash;
            s.visit = visit_;
        }
        const Seen& s = pos->second;
        if (it.opaque && s.still >= kSettleFrames) {
            inLayer[i] = 1;
            // A sum ignores the order of the items, so a new draw order alone keeps the key.
            members += Mix(it.id ^ Mix(it.hash));
            ++count;
        }
    }
    std::erase_if(seen_, [this](const auto& e) { return e.second.visit != visit_; });

    const std::uint64_t key = Mix(sceneKey ^ Mix(members + count));
    if (key == lastKey_) {
        ++keyStill_;
    } else {
        lastKey_ = key;
        keyStill_ = 0;
    }
    // No wait here: the target still holds what builtKey_ describes, so a key that returns after a
    // brief change is reused at once.
    if (count > 0 && built_ && builtKey_ == key) return Use::Reuse;
    if (count > 0 && keyStill_ >= kSettleFrames) {
        built_ = true;
        builtKey_ = key;
        return Use::Build;
    }
    // Marks made while waiting must go, or the caller would skip meshes that no layer supplies.
    inLayer.assign(items.size(), 0);
    return Use::None;
}

// The key and its count stay, so an unchanged next Plan returns Build again without a new wait.
void SettledLayer::Forget() { built_ = false; }

bool SettledLayer::BindForDrawing(int width, int height, int samples, std::uint64_t context) {
    if (fbo_ && (context_ != context || width_ != width || height_ != height || samples_ != samples)) Release();
    if (!fbo_) {
        context_ = context;
        width_ = width;
        height_ = height;
        samples_ = samples;
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &color_);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Release();
            built_ = false;
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return true;
}

void SettledLayer::CopyTo(unsigned target, int x, int y, int w, int h) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    // GL accepts only GL_NEAREST when depth is copied, and multisampled copies cannot scale, hence
    // the equal rectangles.
    glBlitFramebuffer(x, y, x + w, y + h, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
}

void SettledLayer::Release() {
    // Names made by an earlier context died with it; deleting them now could free someone else's.
    if (fbo_ && context_ == GLDevice::context() && GLDevice::ready()) {
        glDeleteFramebuffers(1, &fbo_);
        glDeleteRenderbuffers(1, &color_);
        glDeleteRenderbuffers(1, &depth_);
    }
    // Cleared even when nothing was deleted, so the next BindForDrawing makes a new target.
    fbo_ = color_ = depth_ = 0;
    width_ = height_ = samples_ = 0;
    built_ = false;
}

SettledLayer::~SettledLayer() { Release(); }

SettledLayer& SettledLayer::For(std::uint64_t cameraId, std::uint64_t frame) {
    auto& layer = Layers()[cameraId];
    if (!layer) layer = std::make_unique<SettledLayer>();
    layer->usedFrame_ = frame;
    return *layer;
}

// Call it after the frame's cameras have called For with the same number; a layer not yet stamped
// is destroyed and references to it dangle.
void SettledLayer::DropUnused(std::uint64_t frame) {
    std::erase_if(Layers(), [frame](const auto& kv) { return kv.second->usedFrame_ != frame; });
}

void SettledLayer::ReleaseAll() { Layers().clear(); }

std::size_t SettledLayer::Count() { return Layers().size(); }

}  // namespace engine
