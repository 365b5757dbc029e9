// Reuse of spawned objects: once every object of a spawned tree was destroyed, the tree is put back
// together, made fresh from its pristine twin and handed to the next spawn of its template, so effects and
// projectiles spawned again and again allocate nothing.
#include <algorithm>
#include <utility>

#include "engine/core/Runtime.h"
#include "engine/core/SpawnGroup.h"

namespace engine {

namespace {
Runtime::StateCopier g_copier = nullptr;
constexpr size_t kMaxReadyPerKey = 32;
constexpr int kMaxStrikes = 3;

// Pairs the trees' objects in walk order; false when their shapes differ (children, component types).
bool PairTrees(SceneObject* live, const SceneObject* pristine,
               std::vector<std::pair<SceneObject*, const SceneObject*>>& out) {
    const auto& lc = live->components();
    const auto& pc = pristine->components();
    if (lc.size() != pc.size() || live->children().size() != pristine->children().size()) return false;
    for (size_t i = 0; i < lc.size(); ++i) {
        const Component& a = *lc[i];
        const Component& b = *pc[i];
        if (typeid(a) != typeid(b)) return false;
    }
    out.emplace_back(live, pristine);
    for (size_t i = 0; i < live->children().size(); ++i)
        if (!PairTrees(live->children()[i].get(), pristine->children()[i].get(), out)) return false;
    return true;
}

void Enlist(SpawnGroup& g, SceneObject* o, int parent, size_t sibling) {
    const int index = static_cast<int>(g.members.size());
    g.members.emplace_back(o);
    g.parentIndex.push_back(parent);
    g.siblingIndex.push_back(sibling);
    for (size_t i = 0; i < o->children().size(); ++i) Enlist(g, o->children()[i].get(), index, i);
}
}  // namespace

void Runtime::SetStateCopier(StateCopier copier) { g_copier = copier; }

void Runtime::MarkReusable(SceneObject& tree, uint64_t key, std::unique_ptr<SceneObject> pristine) {
    if (!g_copier || !pristine || tree.parent() || tree.group_) return;
    {
        auto pairs = pairLists_.Take();
        if (!PairTrees(&tree, pristine.get(), *pairs)) return;
    }
    auto g = std::make_unique<SpawnGroup>();
    g->key = key;
    g->pristine = std::move(pristine);
    Enlist(*g, &tree, -1, 0);
    for (size_t i = 0; i < g->members.size(); ++i) {
        SceneObject* o = g->members[i].get();
        o->group_ = g.get();
        o->groupIndex_ = static_cast<int>(i);
    }
    // Counted with the group's own references in place, as they will be when it is made fresh again.
    for (auto& m : g->members) {
        g->freshUses.push_back(m->Handle().use_count());
        for (auto& c : m->components_) g->freshUses.push_back(c->Handle().use_count());
    }
    g->parked.reserve(g->members.size());
    groups_.push_back(std::move(g));
}

void Runtime::KeepReady(std::unique_ptr<SceneObject> tree, uint64_t key, std::unique_ptr<SceneObject> pristine) {
    if (!tree) return;
    MarkReusable(*tree, key, std::move(pristine));
    if (SpawnGroup* g = tree->group_) g->ready = std::move(tree);
}

bool Runtime::HasReusable(uint64_t key) const {
    for (auto& g : groups_)
        if (g->key == key && g->ready) return true;
    return false;
}

std::unique_ptr<SceneObject> Runtime::TakeReusable(uint64_t key) {
    for (auto& g : groups_)
        if (g->key == key && g->ready) return std::move(g->ready);
    return nullptr;
}

bool Runtime::ReuseRefused(uint64_t key) const {
    return std::find(refusedKeys_.begin(), refusedKeys_.end(), key) != refusedKeys_.end();
}

size_t Runtime::reusableCount() const {
    size_t n = 0;
    for (auto& g : groups_) n += g->ready != nullptr;
    return n;
}

void Runtime::ParkForReuse(std::unique_ptr<SceneObject> piece) {
    SpawnGroup& g = *piece->group_;
    g.parked.push_back(std::move(piece));
    if (!g.listed) {
        g.listed = true;
        parkedGroups_.push_back(&g);
    }
}

void Runtime::FinishParkedGroups() {
    for (size_t i = 0; i < parkedGroups_.size(); ++i) {
        SpawnGroup& g = *parkedGroups_[i];
        g.listed = false;
        bool gone = true, broken = false;
        for (auto& m : g.members) {
            if (!m) broken = true;  // deleted with something it was moved under
            else if (!m->IsDestroying()) gone = false;
        }
        if (broken) {
            DropGroup(g, true, true);
        } else if (gone) {
            const Freshness f = MakeFresh(g);
            if (f == Freshness::Full) DropGroup(g, false, false);
            else if (f != Freshness::Fresh) DropGroup(g, f == Freshness::Unfit, true);
        }
    }
    parkedGroups_.clear();
}

Runtime::Freshness Runtime::MakeFresh(SpawnGroup& g) {
    size_t ready = 0;
    for (auto& other : groups_) ready += other->key == g.key && other->ready;
    if (ready >= kMaxReadyPerKey) return Freshness::Full;
    // Each piece goes back under the member it hung from, then every member's children into their order.
    std::unique_ptr<SceneObject> root;
    for (auto& piece : g.parked) {
        const int parent = g.parentIndex[static_cast<size_t>(piece->groupIndex_)];
        if (parent < 0) root = std::move(piece);
        else g.members[static_cast<size_t>(parent)]->AdoptChild(std::move(piece));
    }
    g.parked.clear();
    if (!root) return Freshness::Unfit;
    for (auto& m : g.members) {
        auto& kids = m->children_;
        for (auto& k : kids)
            if (k->group_ != &g) {
                g.parked.push_back(std::move(root));  // a stranger under it: let DropGroup delete it all
                return Freshness::Unfit;
            }
        std::sort(kids.begin(), kids.end(), [&g](const auto& a, const auto& b) {
            return g.siblingIndex[static_cast<size_t>(a->groupIndex_)] <
                   g.siblingIndex[static_cast<size_t>(b->groupIndex_)];
        });
    }
    g.parked.push_back(std::move(root));  // held here until it is known to be fresh
    SceneObject* top = g.parked.back().get();

    auto pairs = pairLists_.Take();
    if (!PairTrees(top, g.pristine.get(), *pairs)) return Freshness::Unfit;
    for (auto& [o, p] : *pairs)
        for (auto& c : o->components_)
            if (!c->ReadyForReuse()) return Freshness::Unfit;
    // Fresh again: the pristine twin's state, the lifecycle of an object never woken.
    for (auto& [o, p] : *pairs) {
        o->name = p->name;
        o->tag_ = p->tag_;
        o->layer_ = p->layer_;
        o->activeSelf_ = p->activeSelf_;
        o->keepAcrossScenes_ = false;
        o->watched_ = p->watched_;
        o->callbacks_ = 0;
        o->destroying_ = false;
        o->transform.localPosition = p->transform.localPosition;
        o->transform.localRotation = p->transform.localRotation;
        o->transform.localScale = p->transform.localScale;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            g_copier(c, *p->components_[i]);
            c.destroying_ = false;
            c.awoken_ = false;
            c.enableNotified_ = false;
            c.started_ = false;
            c.callbacks_ = 0;
        }
    }
    // Whatever still refers to the old one (a Ref kept elsewhere, a listener on another's event) would see
    // it come back to life: such a spawn is deleted instead.
    size_t k = 0;
    for (auto& [o, p] : *pairs) {
        if (o->Handle().use_count() != g.freshUses[k++]) return Freshness::Held;
        for (auto& c : o->components_)
            if (c->Handle().use_count() != g.freshUses[k++]) return Freshness::Held;
    }
    g.ready = std::move(g.parked.back());
    g.parked.clear();
    return Freshness::Fresh;
}

void Runtime::DropGroup(SpawnGroup& g, bool unfit, bool strike) {
    // A spawn that cannot be reused as built (it changes shape, a system keeps it) is built plain from
    // then on; one still held now and then is tried again, up to a few times.
    if (strike) {
        int& strikes = strikes_[g.key];
        strikes += unfit ? kMaxStrikes : 1;
        if (strikes >= kMaxStrikes && !ReuseRefused(g.key)) refusedKeys_.push_back(g.key);
    }
    for (auto& m : g.members)
        if (m) m->group_ = nullptr;
    auto it = std::find_if(groups_.begin(), groups_.end(), [&g](auto& p) { return p.get() == &g; });
    if (it != groups_.end()) groups_.erase(it);  // deletes the parked pieces with it
}

void Runtime::DropAllGroups() {
    for (auto& g : groups_)
        for (auto& m : g->members)
            if (m) m->group_ = nullptr;
    parkedGroups_.clear();
    groups_.clear();
}

}  // namespace engine
