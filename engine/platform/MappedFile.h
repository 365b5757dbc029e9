#pragma once
// MappedFile: a file's bytes, read-only, for as long as the object lives. On the desktop the file is mapped,
// so its pages are shared with the file cache and only those read cost memory; the browser reads it whole.
#include <cstddef>
#include <string>

namespace engine {

class MappedFile {
public:
    MappedFile() = default;
    /// Maps `path`; empty (data() null, the reason in `error`) when it cannot be opened or is empty.
    MappedFile(const std::string& path, std::string& error);
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const unsigned char* data() const { return data_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

private:
    void Release();
    unsigned char* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace engine
