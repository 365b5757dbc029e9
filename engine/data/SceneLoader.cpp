/*
 * Builds trees of SceneObjects from YAML scenes and templates, and spawns templates during play.
 * Building has two phases: entries are first read into objects while references to other objects
 * wait in the LoadContext's pending list, and ResolveRefs then looks them up once the whole tree
 * exists. A template is written into the object first and the entry's own keys are laid over it.
 * Spawn prefers an object the Runtime kept for reuse, and otherwise builds one and pairs it with a
 * pristine twin whose component state can be copied back. Several pieces register themselves
 * during static initialisation.
 */
#include "engine/data/SceneLoader.h"
#include "engine/data/YamlParse.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Codec.h"
#include "engine/data/Reflection.h"

namespace engine {
namespace {

// Counts templates within templates; children do not raise it. A scene entry starts at depth 0 and
// a template built directly starts at 1, so both allow a chain of 16 templates and fail when a
// 17th is entered.
constexpr int kMaxTemplateDepth = 16;

// The map lives inside the function so that a RegisterSection call made during static
// initialisation finds it constructed, whatever order the .cpp files are initialised in.
std::map<std::string, SceneLoader::SectionHandler>& Sections() {
    static std::map<std::string, SceneLoader::SectionHandler> s;
    return s;
}

// BuildInto refuses a key that is not listed here, so a new object key needs both an entry in this
// set and code that reads it.
const std::set<std::string> kObjectKeys{"name",  "template", "position",   "rotation", "scale", "tag",
                                        "layer", "active",   "components", "children", "set"};

void BuildInto(SceneObject& obj, const YAML::Node& entry, LoadContext& ctx, int depth);

// Here and below, code after ctx.Fail relies on the call not returning: pointers just tested for
// null are used without another check.
std::shared_ptr<Template> LoadTemplateAt(const YAML::Node& at, const std::string& name, LoadContext& ctx) {
    std::string error;
    auto t = Assets::Load<Template>(name, error);
    if (!t) ctx.Fail(at, "missing template '" + name + "'" + (error.empty() ? "" : ": " + error));
    return t;
}

// Reads one component entry, such as Spinner or {Spinner: {speed: 90}}. A component of that type
// already on the object is updated instead of doubled, which lets an entry adjust what its
// template added and leaves unnamed fields as they were. It also means that two entries of one
// type in a list end up as one component.
void ReadComponent(SceneObject& obj, const YAML::Node& item, LoadContext& ctx) {
    std::string typeName;
    YAML::Node fields;
    if (item.IsScalar()) {
        typeName = item.Scalar();
    } else if (item.IsMap() && item.size() == 1) {
        auto it = item.begin();
        typeName = it->first.Scalar();
        fields = it->second;
    } else {
        ctx.Fail(item, "a component entry is 'Type' or 'Type: {field: value, ...}'");
    }
    const TypeInfo* type = Reflection::Find(typeName);
    if (!type || !type->isComponent) ctx.Fail(item, "unknown component '" + typeName + "'");
    Component* target = nullptr;
    // The match is on the exact registered type: a component of a derived type does not count, and
    // a separate one is created for the base name.
    for (auto& c : obj.components())
        if (Reflection::Of(c.get()) == type) {
            target = c.get();
            break;
        }
    if (!target) {
        // Types that are abstract or have no default constructor are registered without a create
        // function.
        if (!type->create) ctx.Fail(item, "component '" + typeName + "' cannot be created from data");
        target = obj.AddComponentInstance(type->create());
    }
    // A bare type name, or a name followed by nothing, is complete here: the component keeps its
    // default or template values.
    if (!fields || fields.IsNull()) return;
    if (!fields.IsMap()) ctx.Fail(fields, "the fields of '" + typeName + "' must be a map");
    // Field readers cast this void* straight back to the registered class, so it must come from
    // fromComponent; the Component pointer itself may be a different address.
    void* self = type->fromComponent(target);
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        std::string fname = it->first.Scalar();
        const FieldInfo* f = Reflection::FindFieldDeep(*type, fname);
        if (!f) ctx.Fail(it->first, "unknown field '" + fname + "' on " + typeName);
        if (f->readOnly)
            ctx.Fail(it->first, "field '" + fname + "' of " + typeName + " is internal state, not settable from data");
        f->read(self, it->second, ctx);
    }
}

// Overrides single fields on this object or its descendants. The key Arm/Hand:Spinner.speed splits
// at the first colon into the path Arm/Hand and the rest, then at the first dot into type Spinner
// and field speed. Without a colon the object itself is meant. Components are looked up, never
// created.
void ApplySet(SceneObject& obj, const YAML::Node& set, LoadContext& ctx) {
    if (!set.IsMap()) ctx.Fail(set, "'set' must be a map of \"Child/Path:Type.field\": value");
    for (auto it = set.begin(); it != set.end(); ++it) {
        std::string key = it->first.Scalar();
        std::string path, rest = key;
        if (auto colon = key.find(':'); colon != std::string::npos) {
            path = key.substr(0, colon);
            rest = key.substr(colon + 1);
        }
        auto dot = rest.find('.');
        if (dot == std::string::npos) ctx.Fail(it->first, "'set' key '" + key + "' must name Type.field");
        std::string typeName = rest.substr(0, dot), fieldName = rest.substr(dot + 1);
        SceneObject* target = path.empty() ? &obj : obj.FindChild(path);
        if (!target) ctx.Fail(it->first, "'set' names a missing child '" + path + "'");
        const TypeInfo* type = Reflection::Find(typeName);
        if (!type) ctx.Fail(it->first, "unknown component '" + typeName + "'");
        Component* comp = nullptr;
        // Unlike ReadComponent, this accepts derived types too, so a base class name reaches a
        // derived component. The first match in component order is taken.
        for (auto& c : target->components())
            if (type->isInstance && type->isInstance(c.get())) {
                comp = c.get();
                break;
            }
        if (!comp) ctx.Fail(it->first, "'" + (path.empty() ? obj.name : path) + "' has no " + typeName);
        const FieldInfo* f = Reflection::FindFieldDeep(*type, fieldName);
        if (!f) ctx.Fail(it->first, "unknown field '" + fieldName + "' on " + typeName);
        if (f->readOnly)
            ctx.Fail(it->first,
                     "field '" + fieldName + "' of " + typeName + " is internal state, not settable from data");
        f->read(type->fromComponent(comp), it->second, ctx);
    }
}

// Applies one entry to an existing object. The order is the override rule: template, then the
// entry's own values, components and children, then 'set'. With a template giving position [1, 0]
// and an entry giving only a rotation, the object keeps that position and takes the entry's
// rotation.
void BuildInto(SceneObject& obj, const YAML::Node& entry, LoadContext& ctx, int depth) {
    if (!entry.IsMap()) ctx.Fail(entry, "an object entry must be a map");
    if (depth > kMaxTemplateDepth) ctx.Fail(entry, "templates nest too deep (does a template include itself?)");
    // Checking keys before anything is read turns a misspelt key into an error at its own position
    // instead of a setting that is silently ignored.
    for (auto it = entry.begin(); it != entry.end(); ++it)
        if (!kObjectKeys.count(it->first.Scalar()))
            ctx.Fail(it->first, "unknown key '" + it->first.Scalar() + "' in an object entry");

    // The template's root is built into this same object, not into a child. Meanwhile the scope is
    // this object, so paths inside the template start from the instance, and the file is the
    // template's, so errors name the right document.
    if (auto tn = entry["template"]) {
        auto t = LoadTemplateAt(tn, detail::ReadString(tn, ctx), ctx);
        SceneObject* savedScope = ctx.scopeRoot;
        std::string savedFile = ctx.file();
        ctx.scopeRoot = &obj;
        ctx.SetFile(t->file);
        BuildInto(obj, t->root, ctx, depth + 1);
        // Skipped when an exception passes through: the context then still names the template's
        // file, which is what the catch blocks in the callers report.
        ctx.scopeRoot = savedScope;
        ctx.SetFile(savedFile);
    }
    if (auto n = entry["name"]) {
        obj.name = detail::ReadString(n, ctx);
        // Names reach paths, logs and state dumps: text, not bytes.
        if (!IsCleanUtf8(obj.name)) ctx.Fail(n, "an object name must be UTF-8 text without control characters");
    }
    if (auto n = entry["position"]) obj.transform.localPosition = detail::ReadVec3(n, ctx);
    if (auto n = entry["rotation"]) obj.transform.localRotation = detail::ReadFloat(n, ctx);
    if (auto n = entry["scale"]) {
        if (n.IsScalar()) {
            float s = detail::ReadFloat(n, ctx);
            // A single number scales the plane and leaves depth alone: 2 becomes {2, 2, 1}.
            obj.transform.localScale = {s, s, 1};
        } else {
            Vec3 s = detail::ReadVec3(n, ctx);
            // A two-element list gives no depth, so z is set to 1: [2, 3] becomes {2, 3, 1}.
            if (n.size() == 2) s.z = 1;
            obj.transform.localScale = s;
        }
    }
    if (auto n = entry["tag"]) {
        std::string tag = detail::ReadString(n, ctx);
        auto& tags = ProjectSettings::instance().tags;
        // Tags must already be listed in ProjectSettings, so the project file has to be loaded
        // before any scene that uses them.
        if (std::find(tags.begin(), tags.end(), tag) == tags.end()) ctx.Fail(n, "unknown tag '" + tag + "'");
        obj.SetTag(tag);
    }
    if (auto n = entry["layer"]) {
        int layer = -1;
        if (n.IsScalar()) {
            // Names are tried before numbers, so a layer whose name is made of digits wins over
            // the index.
            layer = Layers::NameToLayer(n.Scalar());
            if (layer < 0) {
                try {
                    layer = std::stoi(n.Scalar());
                } catch (...) {
                    layer = -1;
                }
                // std::stoi stops at the first non-digit and would read 3x as 3, hence the test of
                // the whole text. Indices 0 to 31 pass; 32 is refused.
                if (layer < 0 || layer > 31 || !std::all_of(n.Scalar().begin(), n.Scalar().end(), ::isdigit))
                    layer = -1;
            }
        }
        if (layer < 0) ctx.Fail(n, "unknown layer '" + (n.IsScalar() ? n.Scalar() : std::string("?")) + "'");
        obj.SetLayer(layer);
    }
    if (auto n = entry["active"]) obj.SetActive(detail::ReadBool(n, ctx));
    if (auto n = entry["components"]) SceneLoader::AddComponents(obj, n, ctx);
    // Listed children are added to those the template brought, even when names coincide; changing
    // a template's child is the job of 'set'. Each child is built completely before it is
    // attached, and at the same depth, since only templates count as nesting.
    if (auto n = entry["children"]) {
        if (!n.IsSequence()) ctx.Fail(n, "'children' must be a list");
        for (auto child : n) {
            auto c = std::make_unique<SceneObject>("Object");
            BuildInto(*c, child, ctx, depth);
            obj.AdoptChild(std::move(c));
        }
    }
    // Must stay last: the paths may lead to children and components that the steps above have just
    // created.
    if (auto n = entry["set"]) ApplySet(obj, n, ctx);
}

// Depth-first search, parent before children, that stops at the first hit. An object being
// destroyed is passed over, but its children are still searched.
void CollectByName(SceneObject* o, std::string_view name, SceneObject*& found) {
    if (found) return;
    if (o->name == name && !o->IsDestroying()) {
        found = o;
        return;
    }
    for (auto& ch : o->children()) CollectByName(ch.get(), name, found);
}

// Resolves a path; returns "" and sets out, or returns the error.
std::string ResolvePath(const LoadContext::PendingRef& p, const std::vector<SceneObject*>& roots, const Runtime* live,
                        SceneObject*& out) {
    out = nullptr;
    // @Name searches whole trees at any depth, first among the given roots and then in the live
    // scene. The first match wins, so duplicate names are not an error here as they are for
    // ordinary paths.
    if (!p.path.empty() && p.path[0] == '@') {
        std::string name = p.path.substr(1);
        for (SceneObject* r : roots) {
            CollectByName(r, name, out);
            if (out) return "";
        }
        if (live)
            for (auto& r : live->roots()) {
                CollectByName(r.get(), name, out);
                if (out) return "";
            }
        return "dangling reference '" + p.path + "': no object of that name";
    }
    // Splits at slashes: A/B gives A and B, and a trailing slash adds nothing. The parts are views
    // into p.path, so that string must stay unchanged while they are in use.
    std::vector<std::string_view> parts;
    std::string_view rest = p.path;
    while (!rest.empty()) {
        auto slash = rest.find('/');
        parts.push_back(rest.substr(0, slash));
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    // With a scope the walk begins at that object, so an empty path or a dot means the scope
    // itself. Without one, the first part must name exactly one root and the walk goes on from the
    // second part.
    SceneObject* cur = p.scope;
    size_t i = 0;
    if (!cur) {
        if (parts.empty()) return "empty reference";
        int matches = 0;
        for (SceneObject* r : roots)
            if (r->name == parts[0]) {
                if (!matches) cur = r;
                ++matches;
            }
        if (matches == 0) return "dangling reference '" + p.path + "': no object '" + std::string(parts[0]) + "'";
        if (matches > 1) return "reference '" + p.path + "' matches " + std::to_string(matches) + " objects";
        i = 1;
    }
    for (; i < parts.size(); ++i) {
        // Dots and the empty parts from doubled slashes stay at the current object. There is no
        // step upwards: two dots would be looked up as a child's name.
        if (parts[i] == "." || parts[i].empty()) continue;
        SceneObject* next = nullptr;
        int matches = 0;
        for (auto& ch : cur->children())
            if (ch->name == parts[i]) {
                if (!matches) next = ch.get();
                ++matches;
            }
        if (matches == 0)
            return "dangling reference '" + p.path + "': no object '" + std::string(parts[i]) + "' under '" +
                   cur->name + "'";
        // Matches are counted rather than stopping at the first, so that two siblings of one name
        // are reported instead of one being picked by order.
        if (matches > 1) return "reference '" + p.path + "' matches " + std::to_string(matches) + " objects";
        cur = next;
    }
    out = cur;
    return "";
}

}  // namespace

// Makes the key acceptable at the top level of a scene file. Registering a key again replaces its
// handler. The constant result lets a static variable's initialiser make the call.
bool SceneLoader::RegisterSection(const std::string& key, SectionHandler handler) {
    Sections()[key] = std::move(handler);
    return true;
}

void SceneLoader::AddComponents(SceneObject& obj, const YAML::Node& list, LoadContext& ctx) {
    if (!list.IsSequence()) ctx.Fail(list, "'components' must be a list");
    for (auto item : list) ReadComponent(obj, item, ctx);
}

// Leaves references pending in ctx: the caller must run ResolveRefs while the returned object is
// still alive, because pending entries can hold plain pointers into it.
std::unique_ptr<SceneObject> SceneLoader::BuildObject(const YAML::Node& entry, LoadContext& ctx) {
    auto obj = std::make_unique<SceneObject>("Object");
    try {
        BuildInto(*obj, entry, ctx, 0);
    } catch (const YAML::Exception& e) {
        throw DataError::From(ctx.file(), e);
    }
    return obj;
}

// Looks up and applies each pending reference, throwing at the first failure with the position
// where it was written. The list is emptied only on success. Pass null for live to keep the search
// within the given roots.
void SceneLoader::ResolveRefs(LoadContext& ctx, const std::vector<SceneObject*>& roots, const Runtime* live) {
    // Applying a reference never adds new ones, so the list is stable here.
    for (auto& p : ctx.pending()) {
        if (p.cancelled) continue;
        // Skipped names are dropped by the clear below, not kept for later. That suits a template
        // checked on its own, which has no scene to search.
        if (ctx.deferSceneNames && !p.path.empty() && p.path[0] == '@') continue;
        SceneObject* target = nullptr;
        std::string err = ResolvePath(p, roots, live, target);
        if (err.empty()) {
            err = p.apply(target);
            if (!err.empty()) err = "reference '" + p.path + "' " + err;
        }
        if (!err.empty()) throw DataError::At(p.file, p.line, p.column, err);
    }
    ctx.pending().clear();
}

namespace {
SceneBuild BuildSceneDoc(const YAML::Node& doc, const std::string& path, const std::string& displayName);
}

SceneBuild SceneLoader::BuildScene(const std::string& path, const std::string& displayName) {
    return BuildSceneDoc(ParseYamlFile(path, displayName), path, displayName);
}

// With no path to hand, the display name also serves as the source of the fallback scene name.
SceneBuild SceneLoader::BuildSceneText(const std::string& text, const std::string& displayName) {
    return BuildSceneDoc(ParseYamlText(text, displayName), displayName, displayName);
}

namespace {
// Goes over the top-level keys twice, so the order of 'objects' and the other sections in the file
// does not matter: the first pass builds objects and rejects unknown keys, the second runs the
// section handlers. References are resolved last, which covers any that handlers add to the
// context.
SceneBuild BuildSceneDoc(const YAML::Node& doc, const std::string& path, const std::string& displayName) {
    LoadContext ctx(displayName);
    SceneBuild build;
    build.file = displayName;
    build.ctx = &ctx;
    if (!doc.IsMap()) throw DataError::At(displayName, doc, "a scene file is a map with 'scene' and 'objects'");
    try {
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            std::string key = it->first.Scalar();
            if (key == "scene") build.sceneName = detail::ReadString(it->second, ctx);
            else if (key == "objects") {
                YAML::Node list = it->second;  // the iterator's proxy dies with the full expression
                if (!list.IsSequence()) ctx.Fail(list, "'objects' must be a list");
                for (auto entry : list) build.roots.push_back(SceneLoader::BuildObject(entry, ctx));
            } else if (!Sections().count(key)) {
                ctx.Fail(it->first, "unknown scene key '" + key + "'");
            }
        }
        // A scene without a name takes its file's: levels/Cave.yaml becomes Cave. This precedes
        // the handlers, so they can read the final name.
        if (build.sceneName.empty()) build.sceneName = std::filesystem::path(path).stem().string();
        // Sections run after the objects so they can refer to them (the camera follows "Hero").
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            auto s = Sections().find(it->first.Scalar());
            if (s != Sections().end()) s->second(it->second, build);
        }
        std::vector<SceneObject*> roots;
        for (auto& r : build.roots) roots.push_back(r.get());
        SceneLoader::ResolveRefs(ctx, roots, nullptr);
    } catch (const YAML::Exception& e) {
        throw DataError::From(ctx.file(), e);
    }
    // The context is a local variable, so the pointer must not leave with the result; section
    // handlers can use it only during their call.
    build.ctx = nullptr;
    return build;
}
}  // namespace

// The object is first named after the last part of the template's name, so enemies/Bat gives Bat;
// without a slash, rfind's npos plus 1 wraps to 0 and the whole name is used. A 'name' key in the
// template replaces it. With live null this is a check that leaves @ names unresolved.
std::unique_ptr<SceneObject> SceneLoader::BuildTemplate(const Template& t, const Runtime* live) {
    LoadContext ctx(t.file);
    auto obj = std::make_unique<SceneObject>(t.name.substr(t.name.rfind('/') + 1));
    ctx.scopeRoot = obj.get();
    try {
        BuildInto(*obj, t.root, ctx, 1);
    } catch (const YAML::Exception& e) {
        throw DataError::From(ctx.file(), e);
    }
    ctx.deferSceneNames = (live == nullptr);
    ResolveRefs(ctx, {obj.get()}, live);
    return obj;
}

namespace {
// Atomic because templates can also be loaded by a scene being built in the background. The
// increment comes first, so serials start at 1.
std::atomic<uint64_t> g_templateSerial{0};

// Every component of a type whose state can be copied (registered, copy-assignable).
bool StateCopyable(const SceneObject& o) {
    // One component that is unregistered or not copy-assignable, anywhere in the tree, rules out
    // the whole object.
    for (auto& c : o.components()) {
        const TypeInfo* type = Reflection::Of(c.get());
        if (!type || !type->assign) return false;
    }
    for (auto& ch : o.children())
        if (!StateCopyable(*ch)) return false;
    return true;
}

// Both components must be of the same type: assign casts each to the type found for the
// destination and dereferences the results. A type without assign is left untouched.
void CopyState(Component& to, const Component& from) {
    if (const TypeInfo* type = Reflection::Of(&to); type && type->assign) type->assign(&to, &from);
}
// The comma expression exists for its side effect, installing the copier during static
// initialisation.
const bool kStateCopier = (Runtime::SetStateCopier(&CopyState), true);

// Pairs two trees parent first, by child index. Only the numbers of children are compared, not
// names or components, so both trees should come from the same template. After a false result the
// list is partly filled and must not be used.
bool PairByShape(SceneObject* a, SceneObject* b, std::vector<std::pair<SceneObject*, SceneObject*>>& out) {
    if (a->children().size() != b->children().size()) return false;
    out.emplace_back(a, b);
    for (size_t i = 0; i < a->children().size(); ++i)
        if (!PairByShape(a->children()[i].get(), b->children()[i].get(), out)) return false;
    return true;
}
}  // namespace

Template::Template() : serial(++g_templateSerial) {}

// Builds a second copy of the template whose references point into the instance instead of into
// the copy, so copying its state back restores links to the instance's own objects. The instance
// must still have its freshly built shape. Returns null when the trees do not pair up or an @ name
// is used, since that depends on the scene at hand.
std::unique_ptr<SceneObject> SceneLoader::BuildPristineTwin(const Template& t, SceneObject& instance) {
    LoadContext ctx(t.file);
    auto twin = std::make_unique<SceneObject>(t.name.substr(t.name.rfind('/') + 1));
    ctx.scopeRoot = twin.get();
    try {
        BuildInto(*twin, t.root, ctx, 1);
    } catch (const YAML::Exception& e) {
        throw DataError::From(ctx.file(), e);
    }
    std::vector<std::pair<SceneObject*, SceneObject*>> pairs;
    if (!PairByShape(twin.get(), &instance, pairs)) return nullptr;
    for (auto& p : ctx.pending()) {
        if (p.cancelled) continue;
        if (!p.path.empty() && p.path[0] == '@') return nullptr;
        if (!p.scope) continue;
        auto it = std::find_if(pairs.begin(), pairs.end(), [&](auto& pr) { return pr.first == p.scope; });
        if (it == pairs.end()) return nullptr;
        // For example, a reference to Hand scoped to the twin's Arm is moved to the instance's
        // Arm, and so resolves to the instance's Hand.
        p.scope = it->second;
    }
    ResolveRefs(ctx, {&instance}, nullptr);
    return twin;
}

namespace {
// The pristine twin `obj` goes back to when destroyed, so spawning the template again reuses it; null (and the
// template marked as not reusable) when it cannot be kept so.
std::unique_ptr<SceneObject> TwinFor(const Template& t, SceneObject& obj, const Runtime& rt) {
    // A No is remembered on the template itself, so the cost of a failed attempt is not paid again
    // at each spawn.
    if (t.reuse == Template::Reuse::No || rt.ReuseRefused(t.serial)) return nullptr;
    std::unique_ptr<SceneObject> twin;
    try {
        twin = SceneLoader::BuildPristineTwin(t, obj);
    } catch (const std::exception&) {
        twin = nullptr;  // it built once: it is only not kept
    }
    t.reuse = twin && StateCopyable(*twin) ? Template::Reuse::Yes : Template::Reuse::No;
    if (t.reuse == Template::Reuse::No) twin.reset();
    return twin;
}

// Builds the first object of every template the loaded scene's components name (a field holding a template,
// or a list of them), with its twin, and keeps it ready: the first spawn then costs what a reuse costs, and
// the building happens in the load's frame instead of in play.
class SpawnAhead : public System {
public:
    // Collects the templates first and builds them after the walk has ended. The raw pointers rely
    // on the components' shared_ptr fields keeping the templates alive meanwhile.
    void OnSceneLoaded() override {
        Runtime& rt = runtime();
        std::vector<const Template*> named;
        auto note = [&named](const std::shared_ptr<Template>& t) {
            if (t && std::find(named.begin(), named.end(), t.get()) == named.end()) named.push_back(t.get());
        };
        rt.ForEachObject([&](SceneObject& o) {
            for (auto& c : o.components()) {
                const TypeInfo* type = Reflection::Of(c.get());
                if (!type) continue;
                void* self = type->fromComponent(c.get());
                for (const FieldInfo* f : Reflection::AllFields(*type)) {
                    // The cast below is valid only for the exact stored type, so just these two
                    // field types are followed; a template held inside a nested struct is not
                    // found here.
                    if (f->valueType == typeid(std::shared_ptr<Template>))
                        note(*static_cast<std::shared_ptr<Template>*>(f->address(self)));
                    else if (f->valueType == typeid(std::vector<std::shared_ptr<Template>>))
                        for (auto& t : *static_cast<std::vector<std::shared_ptr<Template>>*>(f->address(self))) note(t);
                }
            }
        });
        for (const Template* t : named) {
            if (t->reuse == Template::Reuse::No || rt.ReuseRefused(t->serial) || rt.HasReusable(t->serial)) continue;
            std::unique_ptr<SceneObject> obj;
            try {
                obj = SceneLoader::BuildTemplate(*t, &rt);
            } catch (const std::exception&) {
                continue;  // its spawn will say why
            }
            // Without a twin the trial object is discarded at the end of this pass, and the first
            // spawn builds its own.
            if (auto twin = TwinFor(*t, *obj, rt)) rt.KeepReady(std::move(obj), t->serial, std::move(twin));
        }
    }
};
[[maybe_unused]] const bool kSpawnAhead = RegisterSystem([](Runtime&) { return std::make_unique<SpawnAhead>(); });
}  // namespace

// Position and rotation are in world space, also when a parent is given. The Runtime takes
// ownership and the caller gets a plain pointer, which is null if the template could not be built;
// the error is then logged, not thrown.
SceneObject* Spawn(const Template& t, Vec3 position, float rotation, SceneObject* parent) {
    Runtime& rt = Runtime::Current();
    std::unique_ptr<SceneObject> obj = rt.TakeReusable(t.serial);
    if (!obj) {
        try {
            obj = SceneLoader::BuildTemplate(t, &rt);
        } catch (const std::exception& e) {
            Log::Error(std::string("Spawn of '") + t.name + "' failed: " + e.what());
            return nullptr;
        }
        // The twin is made before the object is placed or woken, while its tree still has the
        // shape the template gave it.
        if (auto twin = TwinFor(t, *obj, rt)) rt.MarkReusable(*obj, t.serial, std::move(twin));
    }
    SceneObject* raw = obj.get();
    // Place before waking so Awake sees the final pose.
    if (parent) {
        // Converts the world pose to the parent's space: x and y through the inverse matrix, depth
        // and rotation by subtraction. With an unrotated, unscaled parent at (10, 0, 1), a spawn
        // at (12, 3, 5) gets the local position (2, 3, 4). The local scale is not compensated.
        Affine2 inv = parent->transform.WorldMatrix().Inverse();
        Vec2 l = inv.Apply(position.xy());
        raw->transform.localPosition = {l.x, l.y, position.z - parent->transform.position().z};
        raw->transform.localRotation = rotation - parent->transform.rotation();
    } else {
        raw->transform.localPosition = position;
        raw->transform.localRotation = rotation;
    }
    return rt.Instantiate(std::move(obj), parent);
}

SceneObject* Spawn(const std::shared_ptr<Template>& t, Vec3 position, float rotation, SceneObject* parent) {
    if (!t) {
        Log::Error("Spawn: no template given");
        return nullptr;
    }
    return Spawn(*t, position, rotation, parent);
}

// Templates load from assets/templates/NAME.yaml and are checked by building them once on their own.
namespace {
const bool kTemplateLoader = [] {
    Assets::SetLoader<Template>([](const std::string& name, std::string& error) -> std::shared_ptr<Asset> {
        // Per thread: a scene built in the background loads templates of its own meanwhile.
        thread_local std::map<std::string, std::shared_ptr<Template>> inProgress;
        // A template that includes itself gets the half-loaded one back here instead of starting
        // another load. Its root is already parsed, so the trial build keeps descending until the
        // depth limit reports it.
        if (auto it = inProgress.find(name); it != inProgress.end()) return it->second;
        std::string rel = "templates/" + name + ".yaml";
        std::string path = Assets::ResolvePath(rel, error);
        if (path.empty()) return nullptr;
        auto t = std::make_shared<Template>();
        t->name = name;
        t->file = rel;
        try {
            t->root = ParseYamlFile(path, rel);
            if (!t->root.IsMap()) throw DataError::At(rel, t->root, "a template is one object entry (a map)");
            inProgress[name] = t;
            // The result is thrown away: building once brings bad fields and dangling paths to
            // light at load time. No live scene is passed, so @ names stay unchecked.
            SceneLoader::BuildTemplate(*t, nullptr);
            inProgress.erase(name);
        } catch (const std::exception& e) {
            // The entry must go on failure as well, or later requests on this thread would be
            // handed the broken template.
            inProgress.erase(name);
            error = e.what();
            return nullptr;
        }
        return t;
    });
    return true;
}();
}  // namespace

}  // namespace engine
