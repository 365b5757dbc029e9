// The small pieces of the data layer: errors, values, the registry, asset lookup, event lists.
#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>

#include <yaml-cpp/yaml.h>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/Asset.h"
#include "engine/data/DataError.h"
#include "engine/data/EventList.h"
#include "engine/data/LoadContext.h"
#include "engine/data/Reflection.h"
#include "engine/data/Value.h"

namespace engine {

// ---------------------------------------------------------------- DataError

DataError DataError::At(const std::string& file, const YAML::Node& node, const std::string& message) {
    return At(file, node.Mark(), message);
}

DataError DataError::At(const std::string& file, const YAML::Mark& mark, const std::string& message) {
    if (mark.is_null()) return At(file, 1, 1, message);
    return At(file, mark.line + 1, mark.column + 1, message);
}

// Takes e.msg because what() in yaml-cpp already carries a position, which would then appear
// twice.
DataError DataError::From(const std::string& file, const YAML::Exception& e) { return At(file, e.mark, e.msg); }

std::string EscapeForMessage(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    auto hex = [&](unsigned char c) {
        static const char* digits = "0123456789abcdef";
        out += "\\x";
        out += digits[c >> 4];
        out += digits[c & 15];
    };
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7f) hex(c);
            else out += static_cast<char>(c);
            ++i;
            continue;
        }
        // A whole, shortest-form UTF-8 sequence is kept; any other byte is shown by its value.
        const int len = c >= 0xf0 && c < 0xf5 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 && c < 0xe0 ? 2 : 0;
        // The length test comes first so that the loop does not read past the end of the text.
        // Every following byte must have the form 10xxxxxx.
        bool ok = len > 0 && i + len <= text.size();
        for (int k = 1; ok && k < len; ++k) ok = (static_cast<unsigned char>(text[i + k]) & 0xc0) == 0x80;
        // After e0, a second byte below a0 would spell a character that fits in two bytes. After
        // ed, a0 and up would spell a surrogate (ed a0 80 is U+D800).
        if (ok && len == 3) {
            const auto c1 = static_cast<unsigned char>(text[i + 1]);
            ok = !(c == 0xe0 && c1 < 0xa0) && !(c == 0xed && c1 >= 0xa0);
        }
        // f0 followed by less than 90 would fit in three bytes, and f4 followed by 90 or more lies
        // above U+10FFFF.
        if (ok && len == 4) {
            const auto c1 = static_cast<unsigned char>(text[i + 1]);
            ok = !(c == 0xf0 && c1 < 0x90) && !(c == 0xf4 && c1 >= 0x90);
        }
        // Just the first byte is escaped and the scan resumes at the next one, so c3 28 comes out
        // as \xc3( and a good sequence after a bad byte survives.
        if (!ok) {
            hex(c);
            ++i;
            continue;
        }
        out.append(text.substr(i, static_cast<size_t>(len)));
        i += static_cast<size_t>(len);
    }
    return out;
}

// Escaping turns one byte into four characters, so the two are equal just when nothing was
// escaped. Newlines and tabs therefore count as unclean, and empty text passes.
bool IsCleanUtf8(std::string_view text) { return EscapeForMessage(text) == text; }

DataError DataError::At(const std::string& file, int line, int column, const std::string& message) {
    // Data quoted in a message is shown escaped: a control sequence in a key must not reach a terminal.
    return DataError(EscapeForMessage(file) + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " +
                     EscapeForMessage(message));
}

// ---------------------------------------------------------------- Value

float Value::AsFloat() const {
    // A Vec2 gives its x. stof reads a leading number ("2.5s" is 2.5), and its exceptions for
    // unreadable or out-of-range text turn into 0.
    if (auto* f = std::get_if<float>(&v)) return *f;
    if (auto* x = std::get_if<Vec2>(&v)) return x->x;
    if (auto* i = std::get_if<int>(&v)) return static_cast<float>(*i);
    if (auto* b = std::get_if<bool>(&v)) return *b ? 1.f : 0.f;
    if (auto* s = std::get_if<std::string>(&v)) {
        try {
            return std::stof(*s);
        } catch (...) {
            return 0;
        }
    }
    return 0;
}
// A float loses its fraction towards zero (-2.7 becomes -2), text is read up to the first
// non-digit ("3.9" is 3), and unlike in AsFloat a Vec2 gives 0.
int Value::AsInt() const {
    if (auto* i = std::get_if<int>(&v)) return *i;
    if (auto* f = std::get_if<float>(&v)) return static_cast<int>(*f);
    if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    if (auto* s = std::get_if<std::string>(&v)) {
        try {
            return std::stoi(*s);
        } catch (...) {
            return 0;
        }
    }
    return 0;
}
bool Value::AsBool() const {
    if (auto* b = std::get_if<bool>(&v)) return *b;
    if (auto* i = std::get_if<int>(&v)) return *i != 0;
    if (auto* f = std::get_if<float>(&v)) return *f != 0;
    if (auto* s = std::get_if<std::string>(&v)) return *s == "true" || *s == "1";
    return false;
}
Vec2 Value::AsVec2() const {
    if (auto* x = std::get_if<Vec2>(&v)) return *x;
    return {AsFloat(), 0};
}
// Floats get the six decimals of std::to_string, so 1.5 becomes "1.500000". A Vec2 has no text
// form here and gives "".
std::string Value::AsString() const {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) return std::to_string(*f);
    if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    return "";
}

// ---------------------------------------------------------------- Reflection

namespace {
// The types are owned through unique_ptr, so the raw pointers in both maps stay valid while the
// vector grows. std::less<> lets byName be searched with a string_view.
struct Registry {
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::map<std::string, TypeInfo*, std::less<>> byName;
    std::map<std::type_index, TypeInfo*> byType;
};
// A function-local static is built on first use, so types can be registered from static
// initialisers in other object files, whatever their order.
Registry& Reg() {
    static Registry r;
    return r;
}
}  // namespace

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}
const OperationInfo* TypeInfo::FindOperation(std::string_view n) const {
    for (auto& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}

TypeInfo& Reflection::Add(TypeInfo info) {
    auto& r = Reg();
    auto p = std::make_unique<TypeInfo>(std::move(info));
    TypeInfo* raw = p.get();
    // A repeated name is logged but still goes in: byName then points at the newer type, while the
    // older one stays in types and keeps showing up in All().
    if (r.byName.count(raw->name)) Log::Error("Reflection: type '" + raw->name + "' registered twice");
    r.byName[raw->name] = raw;
    r.byType[raw->type] = raw;
    r.types.push_back(std::move(p));
    return *raw;
}

const TypeInfo* Reflection::Find(std::string_view name) {
    auto& r = Reg();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}
const TypeInfo* Reflection::Find(std::type_index t) {
    auto& r = Reg();
    auto it = r.byType.find(t);
    return it == r.byType.end() ? nullptr : it->second;
}
const TypeInfo* Reflection::Of(const Component* c) {
    if (!c) return nullptr;
    // The lookup is by exact type: a component whose own class is not registered gives nullptr
    // even when its base is.
    return Find(std::type_index(typeid(*c)));
}

// Recurses so that base fields come before derived ones, in the order of bases. A base that is not
// registered is skipped.
std::vector<const FieldInfo*> Reflection::AllFields(const TypeInfo& t) {
    std::vector<const FieldInfo*> out;
    for (auto b : t.bases)
        if (const TypeInfo* bt = Find(b)) {
            auto sub = AllFields(*bt);
            out.insert(out.end(), sub.begin(), sub.end());
        }
    for (auto& f : t.fields) out.push_back(&f);
    return out;
}

// Own fields are tried before the bases, so a derived field hides a base field of the same name,
// though AllFields lists both.
const FieldInfo* Reflection::FindFieldDeep(const TypeInfo& t, std::string_view name) {
    if (auto* f = t.FindField(name)) return f;
    for (auto b : t.bases)
        if (const TypeInfo* bt = Find(b))
            if (auto* f = FindFieldDeep(*bt, name)) return f;
    return nullptr;
}

const OperationInfo* Reflection::FindOperationDeep(const TypeInfo& t, std::string_view name) {
    if (auto* o = t.FindOperation(name)) return o;
    for (auto b : t.bases)
        if (const TypeInfo* bt = Find(b))
            if (auto* o = FindOperationDeep(*bt, name)) return o;
    return nullptr;
}

// True means the operation was found and called. A null component, an unregistered type or an
// unknown name gives false without a call.
bool Reflection::Call(Component* c, std::string_view operation, const Value& arg) {
    const TypeInfo* t = Of(c);
    if (!t) return false;
    const OperationInfo* op = FindOperationDeep(*t, operation);
    if (!op) return false;
    void* self = t->fromComponent(c);
    op->call(self, arg);
    return true;
}

std::vector<const TypeInfo*> Reflection::All() {
    std::vector<const TypeInfo*> out;
    for (auto& t : Reg().types) out.push_back(t.get());
    return out;
}

// ---------------------------------------------------------------- LoadContext

void LoadContext::DeferRef(const YAML::Node& node, std::string path, const void* slot, ApplyRef apply) {
    auto m = node.Mark();
    PendingRef p;
    // File, position and scope are copied now, because file_ and scopeRoot may have changed by the
    // time the reference is resolved.
    p.file = file_;
    p.line = m.is_null() ? 1 : m.line + 1;
    p.column = m.is_null() ? 1 : m.column + 1;
    p.path = std::move(path);
    p.scope = scopeRoot;
    p.slot = slot;
    p.apply = std::move(apply);
    pending_.push_back(std::move(p));
}

// Entries are flagged, not erased, so code walking pending() has to test cancelled. The end is
// exclusive: for a field at bytes 100 to 131, a slot at 132 belongs to the next field and stays.
void LoadContext::CancelRefsIn(const void* begin, const void* end) {
    auto lo = static_cast<const char*>(begin), hi = static_cast<const char*>(end);
    for (auto& p : pending_) {
        auto s = static_cast<const char*>(p.slot);
        if (s >= lo && s < hi) p.cancelled = true;
    }
}

// ---------------------------------------------------------------- Assets

namespace {
std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>>& Cache() {
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> c;
    return c;
}
// A scene built in the background loads assets while the game plays: the cache is shared, the loading is not
// (a loader may load other assets, and the game's frame must not wait for a file it does not need).
std::mutex& CacheLock() {
    static std::mutex m;
    return m;
}
std::vector<std::string>& RootList() {
    static std::vector<std::string> roots = Assets::DefaultRoots();
    return roots;
}
}  // namespace

// The folders are compiled into this file alone, so no other object depends on where the checkout is.
std::string Assets::SourceFolder() { return GATECRASH_SOURCE_ASSETS; }
std::string Assets::GeneratedFolder() { return GATECRASH_BUILD_ASSETS; }
// The order matters: ResolvePath takes the first match, so a generated file wins over a source
// file of the same name.
std::vector<std::string> Assets::DefaultRoots() { return {GeneratedFolder(), SourceFolder()}; }

std::map<std::type_index, Assets::Loader>& Assets::Loaders() {
    static std::map<std::type_index, Loader> l;
    return l;
}

std::shared_ptr<Asset> Assets::LoadAny(std::type_index type, const std::string& name, std::string& error) {
    auto key = std::make_pair(type, name);
    auto& cache = Cache();
    {
        std::lock_guard lock(CacheLock());
        if (auto it = cache.find(key); it != cache.end()) return it->second;
    }
    if (!IsSafeRelativePath(name)) {
        error = "asset names are relative paths inside assets/";
        return nullptr;
    }
    auto l = Loaders().find(type);
    if (l == Loaders().end()) {
        error = "no loader for this kind of asset";
        return nullptr;
    }
    // Runs without the lock: std::mutex is not recursive, so a loader that asks for another asset
    // would otherwise block on its own thread. A failure is not cached, and the next request tries
    // again.
    auto a = l->second(name, error);
    if (!a) {
        Log::Warning("Asset '" + name + "' not loaded: " + error);
        return nullptr;
    }
    if (a->name.empty()) a->name = name;
    std::lock_guard lock(CacheLock());
    // Loaded twice at once: the first one stays, so everyone shares one.
    return cache.emplace(key, a).first->second;
}

void Assets::ClearCache() {
    std::lock_guard lock(CacheLock());
    Cache().clear();
}
void Assets::SetRoots(std::vector<std::string> roots) {
    RootList() = std::move(roots);
    // Cached assets came from the old roots. Holders of a shared_ptr keep theirs.
    ClearCache();
}
const std::vector<std::string>& Assets::Roots() { return RootList(); }

// Looks at the text alone, without touching the disk. Parts are compared whole: "a..b.png" passes,
// while "ui/../x.png" is refused although it would stay inside.
bool Assets::IsSafeRelativePath(const std::string& rel) {
    if (rel.empty() || rel[0] == '/' || rel.find('\\') != std::string::npos || rel.find(':') != std::string::npos)
        return false;
    std::filesystem::path p(rel);
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}

std::string Assets::ResolvePath(const std::string& rel, std::string& error) {
    if (!IsSafeRelativePath(rel)) {
        error = "'" + rel + "' is not a path inside assets/";
        return "";
    }
    for (auto& root : RootList()) {
        std::filesystem::path p = std::filesystem::path(root) / rel;
        // With an error_code, a path that cannot be examined counts as no match instead of
        // throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return p.string();
    }
    error = "no file " + rel;
    return "";
}

// ---------------------------------------------------------------- EventList

void EventList::Invoke() const {
    for (auto& e : entries) {
        Component* c = e.resolved.get();
        if (!c || !e.operation) {
            Log::Warning("Event list: the target of " + e.component + "." + e.method + " is gone");
            continue;
        }
        const TypeInfo* t = Reflection::Of(c);
        const TypeInfo* owner = Reflection::Find(e.component);
        // The operation is called on a pointer made by the type the entry names. The component's
        // own type is the fallback when that name is not registered.
        void* self = owner ? owner->fromComponent(c) : (t ? t->fromComponent(c) : nullptr);
        if (!self) continue;
        auto* op = e.operation;
        Guard::Run(Runtime::Describe(c) + "." + e.method, [&] { op->call(self, e.arg); });
    }
}

}  // namespace engine
