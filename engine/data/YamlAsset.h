#pragma once
// Assets written as one YAML file below an asset root (assets/anim/hero.yaml is "anim/hero"), read through
// ParseYamlFile like every other data file.
#include <memory>
#include <string>

#include <yaml-cpp/yaml.h>

#include "engine/data/Asset.h"

namespace engine {

/// Reads the file of the asset called `name`; `displayName` is set to the name errors use. Throws DataError.
YAML::Node ParseYamlAsset(const std::string& name, std::string& displayName);

/// Registers the loader of a YAML asset type built by T::FromNode(doc, displayName); a failure returns the
/// reason with its file and line.
template <class T> bool RegisterYamlAsset() {
    Assets::SetLoader<T>([](const std::string& name, std::string& error) -> std::shared_ptr<Asset> {
        try {
            std::string display;
            YAML::Node doc = ParseYamlAsset(name, display);
            auto asset = T::FromNode(doc, display);
            asset->name = name;
            return asset;
        } catch (const std::exception& e) {
            error = e.what();
            return nullptr;
        }
    });
    return true;
}

}  // namespace engine
