/*
 * Runs yaml-cpp's event parser over a text without building a tree, and stops at the first broken
 * rule. Checker keeps a stack of open containers and a running node count; when an anchored node
 * closes, its expanded size is stored, so a later alias is charged by arithmetic instead of being
 * walked. A Refused thrown inside a callback unwinds the parser and CheckYaml turns it into the
 * returned problem.
 */
#include "engine/data/YamlGuard.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/yaml.h>

namespace engine {

namespace {

struct Refused {
    YamlProblem problem;
};

class Checker : public YAML::EventHandler {
public:
    explicit Checker(const YamlLimits& limits) : limits_(limits) {}

    void OnDocumentStart(const YAML::Mark& mark) override {
        if (++documents_ > 1) Refuse(mark, "a second document in one file");
    }
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override { Leaf(mark, anchor, nullptr); }
    void OnScalar(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                  const std::string& value) override {
        Leaf(mark, anchor, &value);
    }
    void OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) override {
        // Must precede the lookup: `anchors_` gets a container only when it closes, so an alias to
        // an open one would pass as a single node.
        if (std::any_of(open_.begin(), open_.end(), [&](const Container& c) { return c.anchor == anchor; }))
            Refuse(mark, "an alias inside the node it refers to (the tree would never end)");
        const auto it = anchors_.find(anchor);
        const Size size = it == anchors_.end() ? Size{1, 0} : it->second;
        NoteKey(mark, nullptr);
        // With `a` holding 3 nodes, the list [*a, *a] counts as 7: itself plus twice 3. The depth
        // is that of the alias's place plus the levels inside its target.
        Count(mark, size.nodes, static_cast<int>(open_.size()) + size.depth);
    }
    void OnSequenceStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                         YAML::EmitterStyle::value) override {
        Open(mark, anchor, false);
    }
    void OnSequenceEnd() override { Close(); }
    void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                    YAML::EmitterStyle::value) override {
        Open(mark, anchor, true);
    }
    void OnMapEnd() override { Close(); }

private:
    struct Size {
        long long nodes;
        int depth;  // levels of containers inside, itself included
    };
    struct Container {
        YAML::anchor_t anchor;
        bool isMap;
        bool expectKey = true;
        std::set<std::string> keys;
        // Node count just before this container, so that the difference at Close includes the
        // container itself.
        long long startNodes;
        int depth;    // nesting of this container (1 for a top-level one)
        int deepest;  // the deepest nesting reached inside it, aliases expanded
    };

    [[noreturn]] void Refuse(const YAML::Mark& mark, std::string message) {
        // yaml-cpp marks are 0-based, the reported positions 1-based.
        throw Refused{{mark.line + 1, mark.column + 1, std::move(message)}};
    }

    // A map's entries alternate key and value; a repeated plain key is refused.
    void NoteKey(const YAML::Mark& mark, const std::string* scalar) {
        if (open_.empty() || !open_.back().isMap) return;
        Container& map = open_.back();
        // Null, alias and container keys arrive without a scalar: they still flip the turn but are
        // not compared.
        if (map.expectKey && scalar && !map.keys.insert(*scalar).second)
            Refuse(mark, "the key '" + *scalar + "' is given twice in one map");
        map.expectKey = !map.expectKey;
    }

    void Count(const YAML::Mark& mark, long long nodes, int depth) {
        nodes_ += nodes;
        if (nodes_ > limits_.maxNodes)
            Refuse(mark, "more than " + std::to_string(limits_.maxNodes) + " nodes with every alias expanded");
        if (depth > limits_.maxDepth)
            Refuse(mark, "nested deeper than " + std::to_string(limits_.maxDepth) + " levels");
        // Every open container is updated, since each may carry an anchor whose depth a later
        // alias needs.
        for (Container& c : open_) c.deepest = std::max(c.deepest, depth);
    }

    void Leaf(const YAML::Mark& mark, YAML::anchor_t anchor, const std::string* value) {
        NoteKey(mark, value);
        Count(mark, 1, static_cast<int>(open_.size()));
        if (anchor) anchors_[anchor] = {1, 0};
    }

    void Open(const YAML::Mark& mark, YAML::anchor_t anchor, bool isMap) {
        // Called before the push, because the new container is itself a key or value of the
        // enclosing map.
        NoteKey(mark, nullptr);
        const int depth = static_cast<int>(open_.size()) + 1;
        Count(mark, 1, depth);
        open_.push_back({anchor, isMap, true, {}, nodes_ - 1, depth, depth});
    }

    void Close() {
        if (open_.empty()) return;
        const Container c = std::move(open_.back());
        open_.pop_back();
        // For [x, y] at the top level, nodes_ goes from 0 to 3 and deepest equals depth, giving 3
        // nodes and 1 level.
        if (c.anchor) anchors_[c.anchor] = {nodes_ - c.startNodes, c.deepest - c.depth + 1};
    }

    // Held by reference, so the limits must outlive the checker.
    const YamlLimits& limits_;
    int documents_ = 0;
    long long nodes_ = 0;
    std::vector<Container> open_;
    std::map<YAML::anchor_t, Size> anchors_;
};

}  // namespace

std::optional<YamlProblem> CheckYaml(const std::string& text, const YamlLimits& limits) {
    std::istringstream in(text);
    Checker checker(limits);
    try {
        YAML::Parser parser(in);
        // Goes on past the first document so that a second one reaches OnDocumentStart and is
        // refused.
        while (parser.HandleNextDocument(checker)) {}
    } catch (const Refused& r) {
        return r.problem;
    } catch (const YAML::Exception&) {
        return std::nullopt;  // a syntax error: the loader reports it with its own position
    }
    return std::nullopt;
}

}  // namespace engine
