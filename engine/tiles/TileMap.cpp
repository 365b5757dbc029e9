/*
 * Reads a scene's tiles section into a grid of characters and answers questions about it. Build
 * checks the keys, then the legend, then the rows against the legend, fills the grid through
 * SetRows and last runs the registered builders, which get the finished map and its object.
 * SetRows does not run them again. Enabling and disabling add and remove the map in LevelBounds,
 * which asks Bounds for the extent when needed.
 */
#include "engine/tiles/TileMap.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/data/SceneLoader.h"
#include "engine/tiles/LevelBounds.h"

namespace engine {

REGISTER_COMPONENT(TileMap)
void TileMap::Reflect(TypeBuilder<TileMap>& t) {
    t.Private("origin", &TileMap::origin);
    t.Private("width", &TileMap::width);
    t.Private("height", &TileMap::height);
}

namespace {
// Runs at static initialization, so the section is registered without an explicit call; the built
// object joins the scene as a root.
const bool sectionRegistered = SceneLoader::RegisterSection("tiles", [](const YAML::Node& section, SceneBuild& build) {
    build.roots.push_back(TileMap::Build(section, *build.ctx));
});
}  // namespace

char TileMap::Cell(int col, int row) const {
    if (col < 0 || row < 0 || col >= width || row >= height) {
        Log::Warning("TileMap.Cell(" + std::to_string(col) + ", " + std::to_string(row) + ") is outside the " +
                     std::to_string(width) + "x" + std::to_string(height) + " grid");
        return '\0';
    }
    // Row-major: in a grid 5 wide, column 2 of row 1 is index 1 * 5 + 2 = 7.
    return cells_[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(col)];
}

bool TileMap::Solid(int col, int row) const {
    // Checked here too, so asking about a neighbour outside the grid gives false without the
    // warning Cell would log.
    if (col < 0 || row < 0 || col >= width || row >= height) return false;
    return legend.count(Cell(col, row)) > 0;
}

void TileMap::SetRows(const std::vector<std::string>& rows) {
    height = static_cast<int>(rows.size());
    width = 0;
    for (auto& r : rows) width = std::max(width, static_cast<int>(r.size()));
    // Wipes the old grid, so a row "ab" in a grid 5 wide keeps three '.' at its right. Every row
    // fits, since width is the longest.
    cells_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), '.');
    for (int i = 0; i < height; ++i) {
        // With 3 rows, i = 0 goes to row 2 and i = 2 to row 0.
        int row = height - 1 - i;  // the text reads top down; the grid counts up
        const std::string& r = rows[static_cast<size_t>(i)];
        std::copy(r.begin(), r.end(), cells_.begin() + static_cast<long>(row) * width);
    }
}

bool TileMap::Bounds(Vec2& mn, Vec2& mx) const {
    if (width <= 0 || height <= 0) return false;
    mn = origin;
    mx = origin + Vec2{static_cast<float>(width), static_cast<float>(height)};
    return true;
}

namespace {
LevelBounds* LevelOf(const Component& c) {
    // Null when the object has no runtime or the runtime no LevelBounds; the map then does not
    // count towards the level.
    Runtime* rt = c.sceneObject().runtime();
    return rt ? rt->GetSystem<LevelBounds>() : nullptr;
}
}  // namespace

void TileMap::OnEnable() {
    if (LevelBounds* level = LevelOf(*this)) level->Add(this);
}

void TileMap::OnDisable() {
    // LevelBounds keeps a plain pointer, so a map must leave before it is destroyed.
    if (LevelBounds* level = LevelOf(*this)) level->Remove(this);
}

namespace {
std::vector<std::pair<int, TileMap::Builder>>& Builders() {
    // A local static is built on first call, so static initializers in other files can register in
    // whatever order they run.
    static std::vector<std::pair<int, TileMap::Builder>> builders;
    return builders;
}
}  // namespace

bool TileMap::RegisterBuilder(int order, Builder builder) {
    auto& all = Builders();
    // upper_bound lands after equal orders, so these run in the order they registered: adding 10
    // to 5, 10, 20 puts it third.
    auto at = std::upper_bound(all.begin(), all.end(), order, [](int o, const auto& b) { return o < b.first; });
    all.insert(at, {order, builder});
    return true;
}

namespace {
std::vector<std::string> SplitRows(const std::string& text) {
    std::vector<std::string> rows;
    std::string cur;
    for (char ch : text) {
        if (ch == '\n') {
            // Blank lines inside the text stay as empty rows, so they still take up height in the
            // grid.
            rows.push_back(cur);
            cur.clear();
        } else if (ch != '\r') {
            cur.push_back(ch);
        }
    }
    if (!cur.empty()) rows.push_back(cur);  // the block's final newline ends a row, it adds none
    return rows;
}
}  // namespace

std::unique_ptr<SceneObject> TileMap::Build(const YAML::Node& section, LoadContext& ctx) {
    // Fail must not return: later steps use the checked values without testing them again.
    if (!section.IsMap()) ctx.Fail(section, "'tiles' is a map with 'origin', 'legend' and 'rows'");
    for (auto it = section.begin(); it != section.end(); ++it) {
        std::string key = it->first.Scalar();
        if (key != "origin" && key != "legend" && key != "rows")
            ctx.Fail(it->first, "unknown tiles key '" + key + "' (expected origin, legend, rows)");
    }
    auto root = std::make_unique<SceneObject>("TileMap");
    auto* map = root->AddComponent<TileMap>();
    if (auto o = section["origin"]) map->origin = detail::ReadVec2(o, ctx);

    YAML::Node legend = section["legend"];
    if (!legend || !legend.IsMap()) ctx.Fail(legend ? legend : section, "'tiles' needs a 'legend' map of characters");
    for (auto it = legend.begin(); it != legend.end(); ++it) {
        YAML::Node keyNode = it->first;
        YAML::Node entry = it->second;
        std::string key = keyNode.Scalar();
        // size() counts bytes, so a non-ASCII character in UTF-8 is refused too; each cell is one
        // char.
        if (key.size() != 1) ctx.Fail(keyNode, "a legend key is one character, not '" + key + "'");
        if (!entry.IsMap()) ctx.Fail(entry, "legend entry '" + key + "' is a map {layer, oneWay, art}");
        TileKind kind;
        for (auto f = entry.begin(); f != entry.end(); ++f) {
            std::string field = f->first.Scalar();
            if (field == "layer") kind.layer = detail::ReadString(f->second, ctx);
            else if (field == "oneWay") kind.oneWay = detail::ReadBool(f->second, ctx);
            else if (field == "art") kind.art = detail::ReadString(f->second, ctx);
            else ctx.Fail(f->first, "unknown legend field '" + field + "' (expected layer, oneWay, art)");
        }
        // Filled in before the check below, so a default layer must exist as well: {oneWay: true}
        // needs "Platform".
        if (kind.layer.empty()) kind.layer = kind.oneWay ? "Platform" : "Ground";
        if (Layers::NameToLayer(kind.layer) < 0)
            ctx.Fail(entry["layer"] ? entry["layer"] : entry, "unknown layer '" + kind.layer + "'");
        if (!map->legend.emplace(key[0], kind).second)
            ctx.Fail(keyNode, "legend character '" + key + "' is given twice");
    }

    YAML::Node rowsNode = section["rows"];
    if (!rowsNode) ctx.Fail(section, "'tiles' needs 'rows'");
    std::vector<std::string> rows;
    std::vector<YAML::Mark> marks;  // where each row is written, for errors
    if (rowsNode.IsScalar()) {
        rows = SplitRows(rowsNode.Scalar());
        YAML::Mark m = rowsNode.Mark();
        // A block scalar's text starts on the line after its '|'; a quoted one-liner on its own line.
        bool block = rowsNode.Tag() == "!" && rowsNode.Scalar().find('\n') != std::string::npos;
        for (size_t i = 0; i < rows.size(); ++i) {
            YAML::Mark r = m;
            r.line = m.line + static_cast<int>(i) + (block ? 1 : 0);
            r.column = block ? 0 : m.column;
            marks.push_back(r);
        }
    } else if (rowsNode.IsSequence()) {
        for (auto r : rowsNode) {
            rows.push_back(detail::ReadString(r, ctx));
            marks.push_back(r.Mark());
        }
    } else if (!rowsNode.IsNull()) {
        ctx.Fail(rowsNode, "'rows' is a block of text or a list of strings");
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        for (size_t col = 0; col < rows[i].size(); ++col) {
            char ch = rows[i][col];
            if (ch == '.' || ch == ' ' || map->legend.count(ch)) continue;
            std::string shown = (ch == '\t') ? std::string("\\t") : std::string(1, ch);
            // A block scalar hides its indentation, so the line is exact and the column is given in words.
            throw DataError::At(ctx.file(), marks[i],
                                "tile '" + shown + "' is not in the legend (column " + std::to_string(col + 1) +
                                    " of row " + std::to_string(i + 1) + ")");
        }
    }
    // An empty 'rows' is accepted and gives a 0 by 0 grid; the builders still run and must cope
    // with it.
    map->SetRows(rows);
    for (const auto& [order, builder] : Builders()) builder(*map, *root);
    return root;
}

}  // namespace engine
