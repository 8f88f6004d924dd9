// The UI frame and its queries: one layout walk feeds hit-testing, drawing and the automation alike.
#include "platform/ui/UISystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include <SDL.h>
#include <algorithm>
#include <cfloat>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <unordered_set>

namespace engine::ui {
namespace {

// One element of the flattened UI tree. BuildNodes lists them parent first and in draw order, so
// reading forwards paints bottom to top and reading backwards finds the topmost element first.
struct Node {
    GameObject* go = nullptr;
    RectTransform* rt = nullptr;
    // Index into the same vector, -1 for a root canvas. It is smaller than the node's own index,
    // which BuildVisuals relies on when it reads the parent's finished placement.
    int parent = -1;
    // Without the press shrink, so a button that shrinks under a finger near its edge still counts
    // as hit.
    Placement hit;
    Placement visual;
    float alpha = 1.0f;
    bool interactable = true;
    bool blocks = true;
    bool clipped = false;
    // Meaningful only while clipped is true.
    Rect clip;  // screen rectangle the element is cut to (scroll views above it)
};

// One finger that is down. The entry stays until the finger ends even when it has no target, so
// later moves of that finger do nothing.
struct Press {
    int finger = 0;
    Ref<Selectable> target;  // null: the press landed on nothing pressable, or was used up
    // Stays where the finger landed; the scroll threshold is measured from here, while lastPos
    // follows the finger to give per-frame deltas.
    glm::vec2 pressPos{0.0f};
    glm::vec2 lastPos{0.0f};
};

// Guards the frame hook and survives Shutdown, so a later Install does not add a second hook and
// run Frame twice.
bool g_installed = false;
bool g_headless = true;
bool g_active = false;
// True once both ImGui backends have started; GL and SDL backend calls depend on it.
bool g_backend = false;
bool g_drawHeadless = false;
std::vector<Press> g_presses;

// What canvas groups pass down the tree. It travels by value, so a group on one branch leaves its
// siblings alone.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocks = true;
};

GroupState ApplyGroups(const GameObject& go, GroupState s) {
    for (CanvasGroup* g : go.GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        float a = glm::clamp(g->alpha, 0.0f, 1.0f);
        if (g->ignoreParentGroups) s = {a, g->interactable, g->blocksRaycasts};
        else s = {s.alpha * a, s.interactable && g->interactable, s.blocks && g->blocksRaycasts};
    }
    return s;
}

// Appends go and then its active descendants, depth first. The order of this walk is the draw
// order, so a child lies above its parent and a later sibling above an earlier one. A destroyed
// object takes its whole subtree out of the list.
void Visit(std::vector<Node>& out, GameObject* go, int parent, const Placement& pl, GroupState groups, bool clipped,
           Rect clip) {
    if (go->destroyed()) return;
    Node n;
    n.go = go;
    n.rt = go->GetComponent<RectTransform>();
    n.parent = parent;
    n.hit = n.visual = pl;
    groups = ApplyGroups(*go, groups);
    n.alpha = groups.alpha;
    n.interactable = groups.interactable;
    n.blocks = groups.blocks;
    n.clipped = clipped;
    n.clip = clip;
    // An index rather than a pointer, because the vector may reallocate while the children are
    // added.
    int index = int(out.size());
    out.push_back(n);
    // Done after the node is stored, so a scroll view is cut by the views above it but not by
    // itself; its own rectangle applies from its children down. Nested views intersect.
    if (auto* sr = go->GetComponent<ScrollRect>(); sr && sr->enabled() && sr->clipping) {
        Rect own = pl.screenRect();
        clip = clipped ? clip.Intersect(own) : own;
        clipped = true;
    }
    auto kids = go->transform().children();  // copy: nothing may reparent mid-walk, but be safe
    for (Transform* child : kids) {
        GameObject& c = child->gameObject();
        // The object's own flag is enough, as the walk does not go below an inactive child.
        if (!c.activeSelf()) continue;
        Visit(out, &c, index, PlaceChild(pl, c.GetComponent<RectTransform>(), c.transform()), groups, clipped, clip);
    }
}

// Canvases in paint order, lowest sortingOrder first. Nested canvases are left out because the
// walk of their root reaches them; listing them here would add their elements twice.
std::vector<Canvas*> RootCanvases() {
    std::vector<Canvas*> roots;
    for (Canvas* c : Canvas::Live())
        if (!c->destroyed() && Canvas::RootOf(c->gameObject()) == c) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->id() < b->id();  // creation order breaks ties, so later canvases sit on top
    });
    return roots;
}

std::vector<Node> BuildNodes() {
    std::vector<Node> nodes;
    for (Canvas* c : RootCanvases()) {
        Placement root;
        // A canvas that yields no placement is left out with everything under it.
        if (!c->RootPlacement(root)) continue;
        Visit(nodes, &c->gameObject(), -1, root, {}, false, {});
    }
    return nodes;
}

bool CatchesRays(const GameObject& go) {
    for (Graphic* g : go.GetComponents<Graphic>())
        if (g->enabled() && g->raycastTarget) return true;
    return false;
}

// Returns the index of the topmost element under p, or -1. Alpha plays no part, so a fully
// transparent element still catches touches unless its group stops blocking. The component search
// comes last because the earlier tests reject most cheaply.
int HitTest(const std::vector<Node>& nodes, glm::vec2 p) {
    for (int i = int(nodes.size()); i-- > 0;) {
        const Node& n = nodes[size_t(i)];
        if (!n.blocks || (n.clipped && !n.clip.Contains(p)) || !n.hit.screenRect().Contains(p)) continue;
        if (CatchesRays(*n.go)) return i;
    }
    return -1;
}

// A disabled control counts as absent, so HandlerFor goes on to look at the ancestors.
Selectable* EnabledSelectable(const GameObject& go) {
    for (Selectable* s : go.GetComponents<Selectable>())
        if (s->enabled()) return s;
    return nullptr;
}

// The control a hit belongs to: the element itself or the nearest ancestor that is a control.
Selectable* HandlerFor(const std::vector<Node>& nodes, int i) {
    // A miss from HitTest (-1) skips the loop and gives null.
    for (; i >= 0; i = nodes[size_t(i)].parent)
        if (Selectable* s = EnabledSelectable(*nodes[size_t(i)].go)) return s;
    return nullptr;
}

// Starts at the parent, so a scroll view does not find itself. Views that are not interactable are
// passed over in favour of one further out.
ScrollRect* ScrollAncestor(const Selectable& s) {
    for (Transform* t = s.transform().parent(); t; t = t->parent())
        if (auto* sr = t->gameObject().GetComponent<ScrollRect>(); sr && sr->IsInteractable()) return sr;
    return nullptr;
}

// The pointer goes into g_presses and is good only until an entry is added or erased.
Press* FindPress(int finger) {
    for (Press& p : g_presses)
        if (p.finger == finger) return &p;
    return nullptr;
}

void EndPress(int finger) {
    std::erase_if(g_presses, [finger](const Press& p) { return p.finger == finger; });
}

void BeginPress(const std::vector<Node>& nodes, const Touch& t) {
    // A finger that begins again without having ended first cancels its old press, which keeps one
    // entry per finger.
    if (Press* old = FindPress(t.fingerId)) {
        if (Selectable* s = old->target.get()) s->OnPointerCancel();
        EndPress(t.fingerId);
    }
    Press press{t.fingerId, {}, t.position, t.position};
    if (Dropdown* open = Dropdown::Open()) {
        // An open list takes the next press wherever it lands: choose an option or close.
        int option = open->OptionAt(t.position);
        open->Hide();
        // A negative option means the press landed off the list, which closes it and leaves the
        // value as it was.
        if (option >= 0) open->SetValue(option);
        // Recorded without a target, so the rest of this touch does not reach whatever lay beneath
        // the list.
        g_presses.push_back(press);
        return;
    }
    Selectable* s = HandlerFor(nodes, HitTest(nodes, t.position));
    // A control that is not interactable still absorbs the press: it gets no event, and neither
    // does anything behind it.
    if (s && s->IsInteractable()) {
        press.target = s;
        s->OnPointerDown({t.fingerId, t.position, t.position, glm::vec2(0.0f)});
    }
    g_presses.push_back(press);
}

void MovePress(Press& p, const Touch& t) {
    Selectable* s = p.target.get();
    if (!s) return;
    // A control that stops being interactable under the finger loses the press for good; enabling
    // it again does not resume it.
    if (!s->IsInteractable()) {
        s->OnPointerCancel();
        p.target.reset();
        return;
    }
    PointerEvent ev{t.fingerId, t.position, p.pressPos, t.position - p.lastPos};
    p.lastPos = t.position;
    // Controls that handle drags themselves keep the finger. The others give it up to a
    // surrounding scroll view once it has travelled far enough.
    if (!s->HandlesDrag()) {
        ScrollRect* scroll = ScrollAncestor(*s);
        // dragThreshold is given for a screen 1920 high and scales with the real height: a value
        // of 20 means 10 pixels at a height of 960.
        float threshold = UISystem::dragThreshold * float(Screen::height) / 1920.0f;
        if (scroll && glm::length(t.position - p.pressPos) > threshold) {
            // The finger is scrolling, not pressing: hand the press to the scroll view.
            s->OnPointerCancel();
            p.target = scroll;
            scroll->OnPointerDown({t.fingerId, p.pressPos, p.pressPos, glm::vec2(0.0f)});
            // The whole way since the press, not just the last step, so the content catches up
            // with the finger: if it has moved 25 pixels when the threshold of 20 is passed, the
            // first drag is 25.
            ev.delta = t.position - p.pressPos;
            scroll->OnDrag(ev);
        }
        return;
    }
    s->OnDrag(ev);
}

void ReleasePress(const std::vector<Node>& nodes, Press& p, const Touch& t, bool canceled) {
    Selectable* s = p.target.get();
    int finger = p.finger;
    if (s) {
        if (canceled) {
            s->OnPointerCancel();
        } else {
            // The release counts as inside when the topmost hit still leads to the same control,
            // so letting go over a child of a button works, while letting go over a panel in front
            // of it does not.
            bool inside = HandlerFor(nodes, HitTest(nodes, t.position)) == s;
            s->OnPointerUp({t.fingerId, t.position, p.pressPos, t.position - p.lastPos}, inside);
        }
    }
    EndPress(finger);  // p may dangle after callbacks; erase by finger
}

// Feeds this frame's touches to the press functions. The node list matters for touches that begin
// or end; for held fingers it may be empty, which the headless path of Frame uses.
void ProcessPointers(const std::vector<Node>& nodes) {
    std::unordered_set<int> seen;
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        seen.insert(t.fingerId);
        // Looked up anew for each touch, because handling the previous one may have added or
        // erased entries.
        Press* p = FindPress(t.fingerId);
        switch (t.phase) {
        case TouchPhase::Began:
            BeginPress(nodes, t);
            break;
        case TouchPhase::Moved:
        // A resting finger goes through MovePress too, so drag controls get an event with zero
        // delta and a control that was disabled meanwhile is noticed.
        case TouchPhase::Stationary:
            if (p) MovePress(*p, t);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (p) ReleasePress(nodes, *p, t, t.phase == TouchPhase::Canceled);
            break;
        }
    }
    // Fingers that vanished without an end (input reset) cancel their presses.
    std::vector<int> stale;
    // Collected first, since EndPress erases from the vector being looped over.
    for (Press& p : g_presses)
        if (!seen.count(p.finger)) stale.push_back(p.finger);
    for (int f : stale) {
        if (Press* p = FindPress(f); p && p->target) p->target->OnPointerCancel();
        EndPress(f);
    }
}

// Recomputes placements after presses and scrolling changed things, with the press shrink applied.
void BuildVisuals(std::vector<Node>& nodes) {
    // Parents come before children, so a child is placed from its parent's finished visual
    // placement and a pressed button shrinks with its whole content. The hit placements stay
    // untouched.
    for (Node& n : nodes) {
        if (n.parent >= 0) {
            const Node& p = nodes[size_t(n.parent)];
            n.visual = PlaceChild(p.visual, n.rt, n.go->transform());
            n.clipped = p.clipped;
            n.clip = p.clip;
            if (auto* sr = p.go->GetComponent<ScrollRect>(); sr && sr->enabled() && sr->clipping) {
                Rect own = p.visual.screenRect();
                n.clip = n.clipped ? n.clip.Intersect(own) : own;
                n.clipped = true;
            }
        }
        // Shrinks about the centre: at 0.9 a button 200 wide is drawn 180 wide, 10 in from either
        // side.
        if (auto* b = n.go->GetComponent<Button>(); b && b->pressed() && b->pressedScale != 1.0f)
            n.visual = n.visual.ScaledAbout(n.visual.screenRect().center(), b->pressedScale);
    }
}

DrawContext BaseContext() {
    DrawContext ctx;
    ImGuiIO& io = ImGui::GetIO();
    // The background list is painted beneath ImGui's own windows, so debug windows stay on top of
    // the game's UI.
    ctx.list = ImGui::GetBackgroundDrawList();
    ctx.viewportOrigin = {float(Screen::viewportX), float(Screen::viewportY)};
    ctx.windowHeight = float(Screen::windowHeight);
    // ImGui units per window pixel: a display size of 800 for a window 1600 pixels wide gives 0.5.
    // A zero width falls back to 1 instead of dividing by it.
    ctx.pointScale = Screen::windowWidth > 0 ? io.DisplaySize.x / float(Screen::windowWidth) : 1.0f;
    return ctx;
}

// What a node put into the draw list, and the box its opaque image surely paints.
struct Drawn {
    // Half-open range [idx0, idx1) in the list's index buffer.
    int idx0 = 0, idx1 = 0;
    // Starts inside out, so the first vertex sets both corners and a box still inside out means
    // nothing was drawn.
    ImVec2 min{FLT_MAX, FLT_MAX}, max{-FLT_MAX, -FLT_MAX};  // of its vertices
    bool covers = false;
    ImVec2 coverMin, coverMax;
};

// A node whose whole drawing lies under an opaque image drawn after it would be blended for nothing:
// its triangles are collapsed, so the rasteriser skips them (panels cover most of the menu).
void DropHidden(ImDrawList* list, const std::vector<Drawn>& drawn) {
    std::vector<std::pair<ImVec2, ImVec2>> later;  // covering boxes of the nodes after the current one
    for (std::size_t i = drawn.size(); i-- > 0;) {
        const Drawn& d = drawn[i];
        if (d.idx1 > d.idx0 && d.min.x <= d.max.x) {
            for (const auto& [cmn, cmx] : later) {
                // One single box must hold the node entirely: a node from 10 to 90 lies under a
                // cover from 0 to 100, one from 10 to 110 does not. Two covers that hide it only
                // together do not count.
                if (d.min.x < cmn.x || d.min.y < cmn.y || d.max.x > cmx.x || d.max.y > cmx.y) continue;
                // Pointing the indices at one vertex gives triangles of zero area. Removing them
                // instead would shift the index ranges that the draw commands refer to.
                const ImDrawIdx first = list->IdxBuffer[d.idx0];
                for (int k = d.idx0; k < d.idx1; ++k) list->IdxBuffer[k] = first;
                break;
            }
        }
        // Added after the node's own test, so an image does not hide itself.
        if (d.covers) later.push_back({d.coverMin, d.coverMax});
    }
}

// How a node is drawn this frame, worked out before any is drawn, so each knows what later ones cover.
struct Prepared {
    // Points into the caller's node list, which must not change while the frame is drawn.
    const Node* node;
    DrawContext ctx;
    // Unbounded by default, so cutting a cover box to the clip leaves it as it is for unclipped
    // nodes.
    ImVec2 clipMin{-FLT_MAX, -FLT_MAX}, clipMax{FLT_MAX, FLT_MAX};
    bool covers = false;
    ImVec2 coverMin, coverMax;
};

// Each side is clamped at zero, as boxes that do not overlap give negative sides: -3 by -4 would
// otherwise pass for an area of 12.
float Area(ImVec2 mn, ImVec2 mx) { return std::max(0.0f, mx.x - mn.x) * std::max(0.0f, mx.y - mn.y); }

// Works in passes: prepare the visible nodes and their covers, pick the box each large node may
// leave out, draw, then collapse what ended up fully hidden. Covers must be known before drawing,
// because they come from nodes drawn later.
void DrawNodes(const std::vector<Node>& nodes) {
    DrawContext base = BaseContext();
    std::vector<Prepared> prepared;
    prepared.reserve(nodes.size());
    for (const Node& n : nodes) {
        // Dropped before the covers are gathered, so an invisible panel hides nothing.
        if (n.alpha <= 0.0f) continue;
        Prepared p{&n, base};
        p.ctx.placement = n.visual;
        p.ctx.alpha = n.alpha;
        if (auto* b = n.go->GetComponent<Button>(); b && b->enabled()) {
            // The disabled colour takes precedence over the pressed one.
            if (!b->IsInteractable()) p.ctx.tint = b->disabledColor;
            else if (b->pressed()) p.ctx.tint = b->pressedColor;
        }
        if (n.clipped) p.ctx.ToImGui(n.clip, p.clipMin, p.clipMax);
        for (Image* img : n.go->GetComponents<Image>())
            if (img->enabled() && img->Covers(p.ctx, p.coverMin, p.coverMax)) {
                // What a scroll view cuts away covers nothing.
                p.coverMin = {std::max(p.coverMin.x, p.clipMin.x), std::max(p.coverMin.y, p.clipMin.y)};
                p.coverMax = {std::min(p.coverMax.x, p.clipMax.x), std::min(p.coverMax.y, p.clipMax.y)};
                p.covers = Area(p.coverMin, p.coverMax) > 0.0f;
                break;
            }
        prepared.push_back(p);
    }
    // A large image under a large later cover (a panel's dim under its card) leaves that part out.
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // Two percent of the display area: 10000 square units on a display of 1000 by 500. Smaller
    // elements or overlaps are not worth splitting.
    const float large = 0.02f * display.x * display.y;
    for (std::size_t i = 0; i < prepared.size(); ++i) {
        Prepared& p = prepared[i];
        ImVec2 mn, mx;
        p.ctx.ToImGui(p.ctx.placement.screenRect(), mn, mx);
        if (Area(mn, mx) < large) continue;
        // Starting at the threshold means an overlap must exceed it to count. The largest one
        // wins, since a single box is all the context can carry.
        float best = large;
        // Only later nodes are painted over this one, so the search starts behind it.
        for (std::size_t j = i + 1; j < prepared.size(); ++j) {
            const Prepared& q = prepared[j];
            if (!q.covers) continue;
            const ImVec2 imn{std::max(mn.x, q.coverMin.x), std::max(mn.y, q.coverMin.y)};
            const ImVec2 imx{std::min(mx.x, q.coverMax.x), std::min(mx.y, q.coverMax.y)};
            if (Area(imn, imx) <= best) continue;
            best = Area(imn, imx);
            p.ctx.hidden = true;
            p.ctx.hiddenMin = imn;
            p.ctx.hiddenMax = imx;
        }
    }

    std::vector<Drawn> drawn;
    drawn.reserve(prepared.size());
    for (const Prepared& p : prepared) {
        const DrawContext& ctx = p.ctx;
        // The last argument intersects with the clip already on the list instead of replacing it.
        if (p.node->clipped) ctx.list->PushClipRect(p.clipMin, p.clipMax, true);
        Drawn d;
        d.idx0 = ctx.list->IdxBuffer.Size;
        const int vtx0 = ctx.list->VtxBuffer.Size;
        for (auto& c : p.node->go->components())
            if (c->enabled() && !c->destroyed())
                if (auto* dr = dynamic_cast<Drawable*>(c.get())) dr->Draw(ctx);
        if (p.node->clipped) ctx.list->PopClipRect();
        d.idx1 = ctx.list->IdxBuffer.Size;
        // Vertices outside the clip count too, so the box may be larger than what shows. That can
        // keep a hidden node but does not drop a visible one.
        for (int v = vtx0; v < ctx.list->VtxBuffer.Size; ++v) {
            const ImVec2 pos = ctx.list->VtxBuffer[v].pos;
            d.min = {std::min(d.min.x, pos.x), std::min(d.min.y, pos.y)};
            d.max = {std::max(d.max.x, pos.x), std::max(d.max.y, pos.y)};
        }
        d.covers = p.covers;
        d.coverMin = p.coverMin;
        d.coverMax = p.coverMax;
        drawn.push_back(d);
    }
    // Runs before the open dropdown list is added, so the stored index ranges cover the nodes
    // alone.
    DropHidden(base.list, drawn);
    // Drawn last so it lies above the other elements. It is outside the node walk and therefore
    // fetches its own placement and group alpha.
    if (Dropdown* open = Dropdown::Open()) {
        DrawContext ctx = base;
        if (auto* rt = open->GetComponent<RectTransform>()) ctx.placement = rt->placement();
        ctx.alpha = CanvasGroup::AlphaAt(open->gameObject());
        open->DrawList(ctx);
    }
}

// Only texts on shown canvases are scanned: the atlas grows with what the player can see.
void CollectGlyphs(const std::vector<Node>& nodes) {
    // Dropdown options are collected even while the list is closed, so their glyphs are ready when
    // it opens.
    for (const Node& n : nodes) {
        for (Text* t : n.go->GetComponents<Text>()) Fonts::Collect(t->text);
        for (Dropdown* d : n.go->GetComponents<Dropdown>())
            for (auto& o : d->options) Fonts::Collect(o);
    }
}

void ForwardSDLEvent(const SDL_Event& e) {
    if (g_backend && ImGui::GetCurrentContext()) ImGui_ImplSDL2_ProcessEvent(&e);
}

void EnsureContext() {
    if (ImGui::GetCurrentContext()) return;
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // debug windows need not remember where they were
    io.LogFilename = nullptr;
    ImGui::StyleColorsLight();
    // A new context comes with an empty font atlas, so what was built for the old one no longer
    // holds.
    Fonts::Forget();
}

// The GL context belongs to the display; start the renderer on it once it exists.
void TryStartBackend() {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_GLContext gl = SDL_GL_GetCurrentContext();
    // Without a window or context this is no failure: Frame tries again next time.
    if (!window || !gl) return;
    if (!ImGui_ImplSDL2_InitForOpenGL(window, gl)) {
        LogError("UI: the ImGui SDL backend failed to start");
        g_headless = true;
        return;
    }
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        // The SDL half is taken down here because g_backend stays false, and Shutdown would skip
        // it. Setting g_headless ends further attempts.
        ImGui_ImplSDL2_Shutdown();
        LogError("UI: the ImGui OpenGL backend failed to start");
        g_headless = true;
        return;
    }
    g_backend = true;
}

}  // namespace

// May be called again, also after Shutdown: state and context are renewed, the hook is not.
void UISystem::Install(bool headless) {
    g_headless = headless;
    g_active = true;
    EnsureContext();
    if (!headless) Input::sdlEventListener = &ForwardSDLEvent;
    if (g_installed) return;
    g_installed = true;
    Engine::Hooks().ui.push_back([] { Frame(); });
}

void UISystem::Shutdown() {
    g_active = false;
    // Forgotten without cancel events to their targets.
    g_presses.clear();
    if (g_backend) {
        // The backends go before the context, because they keep their data in it, and in the
        // reverse order of their start.
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        g_backend = false;
    }
    if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
    Fonts::Forget();
    Input::sdlEventListener = nullptr;
}

// Makes a headless run take the full path through Frame, building draw data that is not sent to a
// renderer.
void UISystem::SetDrawHeadless(bool always) { g_drawHeadless = always; }

void UISystem::Frame() {
    if (!g_active) return;
    // Headless, nothing is drawn: only presses and scroll views move on, and whoever asks for UI state lays it
    // out on demand. Only a press that begins or ends asks what lies under the finger, so a finger held down
    // through a battle (the autoplay steers with one) costs no layout.
    if (g_headless && !g_drawHeadless) {
        bool hitTests = false;
        for (int i = 0; i < Input::touchCount() && !hitTests; ++i) {
            TouchPhase phase = Input::GetTouch(i).phase;
            hitTests = phase == TouchPhase::Began || phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
        }
        // Also runs with no touches while presses remain, so that fingers which vanished get
        // cancelled.
        if (Input::touchCount() > 0 || !g_presses.empty()) ProcessPointers(hitTests ? BuildNodes() : std::vector<Node>{});
        // A copy, so the loop stays valid if the live list changes during a Tick.
        std::vector<ScrollRect*> views = ScrollRect::Live();
        for (ScrollRect* sr : views) sr->Tick(Time::unscaledDeltaTime);
        return;
    }
    EnsureContext();
    if (!g_headless && !g_backend) TryStartBackend();

    std::vector<Node> nodes = BuildNodes();
    CollectGlyphs(nodes);
    // Must happen before NewFrame, since ImGui locks the atlas until the frame is rendered. The GL
    // texture is made anew to match the rebuilt atlas.
    if (Fonts::NeedsRebuild()) {
        Fonts::Rebuild();
        if (g_backend) {
            ImGui_ImplOpenGL3_DestroyFontsTexture();
            ImGui_ImplOpenGL3_CreateFontsTexture();
        }
    }

    ImGuiIO& io = ImGui::GetIO();
    // ImGui needs a positive time step, and a frame may report zero.
    io.DeltaTime = std::max(Time::unscaledDeltaTime, 1e-4f);
    if (g_backend) {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
    } else {
        // The SDL backend normally sets the display size; without it the window size is used, at
        // least 1 by 1.
        io.DisplaySize = ImVec2(float(std::max(1, Screen::windowWidth)), float(std::max(1, Screen::windowHeight)));
    }
    ImGui::NewFrame();

    // Presses go first, so the scroll views tick with this frame's drags already applied.
    ProcessPointers(nodes);
    for (Node& n : nodes)
        if (auto* sr = n.go->GetComponent<ScrollRect>(); sr && sr->isActiveAndEnabled())
            sr->Tick(Time::unscaledDeltaTime);
    // Click handlers may have destroyed or hidden elements; draw what is there now.
    nodes = BuildNodes();
    BuildVisuals(nodes);
    DrawNodes(nodes);
    // Called between NewFrame and Render, the span in which ImGui windows may be submitted.
    onImGui();

    ImGui::Render();
    if (g_backend) ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// Lays out the UI anew on each call, so the answer reflects the current state. ImGui's own windows
// count as UI once the backend runs.
bool UISystem::IsScreenPointOverUI(glm::vec2 p) {
    if (HitTest(BuildNodes(), p) >= 0) return true;
    return g_backend && ImGui::GetCurrentContext() && ImGui::GetIO().WantCaptureMouse;
}

bool UISystem::IsPointerOverUI(int fingerId) {
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        if (t.fingerId == fingerId) return IsScreenPointOverUI(t.position);
    }
    return false;
}

// Distinct names in draw order; a name used by several elements appears once, at its lowest one.
std::vector<std::string> UISystem::ShownElementNames() {
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    for (const Node& n : BuildNodes())
        if (n.alpha > 0.0f && seen.insert(n.go->name).second) names.push_back(n.go->name);
    return names;
}

std::vector<UISystem::ShownText> UISystem::ShownTexts() {
    std::vector<ShownText> out;
    for (const Node& n : BuildNodes()) {
        if (n.alpha <= 0.0f) continue;
        for (Text* t : n.go->GetComponents<Text>())
            if (t->enabled() && t->color.a > 0.0f && !t->text.empty() && !t->verbatim) out.push_back({n.go->name, t->text});
    }
    return out;
}

// Searches from the top, so among elements of the same name the one drawn last wins. With
// requireInteractable, an element without an enabled control still passes if its groups allow
// input.
GameObject* UISystem::FindShown(const std::string& name, bool requireInteractable) {
    std::vector<Node> nodes = BuildNodes();
    for (size_t i = nodes.size(); i-- > 0;) {
        const Node& n = nodes[i];
        if (n.go->name != name || n.alpha <= 0.0f) continue;
        if (requireInteractable) {
            if (!n.interactable || !n.blocks) continue;
            if (Selectable* s = EnabledSelectable(*n.go); s && !s->IsInteractable()) continue;
        }
        return n.go;
    }
    return nullptr;
}

bool UISystem::ScreenCenterOf(const std::string& name, glm::vec2& out) {
    std::vector<Node> nodes = BuildNodes();
    for (size_t i = nodes.size(); i-- > 0;) {
        if (nodes[i].go->name != name || nodes[i].alpha <= 0.0f) continue;
        // The hit placement, where a touch is tested, rather than the drawn one. When nothing is
        // found, out is left as it was.
        out = nodes[i].hit.screenRect().center();
        return true;
    }
    return false;
}

}  // namespace engine::ui
