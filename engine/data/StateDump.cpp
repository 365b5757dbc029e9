/*
 * Walks the live objects once and streams them into a JsonWriter, with components nested in their
 * object and reflected fields nested in their component. The output order is that of
 * ForEachObject, components() and AllFields, as nothing is sorted here. Each Begin call needs its
 * End in reverse order.
 */
#include "engine/data/StateDump.h"

#include "engine/core/Project.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/data/Json.h"
#include "engine/data/Reflection.h"

namespace engine {

std::string DumpState(const Runtime& rt) {
    JsonWriter w;
    w.BeginObject();
    w.Key("frame");
    w.Int(Time::frameCount());
    w.Key("time");
    w.Number(Time::time());
    w.Key("scene");
    w.String(rt.activeScene().name);
    w.Key("objects");
    w.BeginArray();
    rt.ForEachObject([&](SceneObject& o) {
        w.BeginObject();
        w.Key("path");
        w.String(o.Path());
        w.Key("active");
        w.Bool(o.activeSelf());
        w.Key("activeInHierarchy");
        w.Bool(o.activeInHierarchy());
        w.Key("layer");
        w.String(Layers::LayerToName(o.layer()));
        w.Key("tag");
        w.String(o.tag());
        Vec3 p = o.transform.position();
        w.Key("position");
        w.BeginArray();
        w.Number(p.x);
        w.Number(p.y);
        w.Number(p.z);
        w.EndArray();
        w.Key("components");
        w.BeginArray();
        for (auto& c : o.components()) {
            w.BeginObject();
            const TypeInfo* t = Reflection::Of(c.get());
            w.Key("type");
            // Without type info the name is cut from Describe's text, which must start with the
            // path and one separator: for the path "Root/Hero", 9 characters, the first 10 are
            // dropped.
            w.String(t ? t->name : Runtime::Describe(c.get()).substr(o.Path().size() + 1));
            w.Key("enabled");
            w.Bool(c->enabled());
            // An unregistered component gets no "fields" key at all, rather than an empty one.
            if (t) {
                // The field writers take the untyped pointer fromComponent returns, so the
                // Component pointer must not be passed in its place.
                const void* self = t->fromComponent(c.get());
                w.Key("fields");
                w.BeginObject();
                for (auto* f : Reflection::AllFields(*t)) {
                    w.Key(f->name);
                    f->write(self, w);
                }
                w.EndObject();
            }
            w.EndObject();
        }
        w.EndArray();
        w.EndObject();
    });
    w.EndArray();
    w.EndObject();
    return w.str() + "\n";
}

}  // namespace engine
