/*
 * Loads a file into a read-only view, by mmap or, in the browser build, by reading it into a heap
 * buffer. Either the constructor sets both pointer and size, or it fills in the error and leaves
 * the object empty. Release frees the bytes and serves both the destructor and move assignment.
 */
#include "engine/platform/MappedFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace engine {

MappedFile::MappedFile(const std::string& path, std::string& error) {
#ifndef __EMSCRIPTEN__
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return;
    }
    struct stat st {};
    // mmap rejects a zero length, so empty files have to be turned away first.
    if (::fstat(fd, &st) != 0 || st.st_size <= 0) {
        error = path + (st.st_size <= 0 ? ": empty file" : std::string(": ") + std::strerror(errno));
        ::close(fd);
        return;
    }
    void* p = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);  // the mapping outlives the descriptor
    // mmap reports failure as MAP_FAILED, which is not null, so a null test would miss it.
    if (p == MAP_FAILED) {
        error = path + ": " + std::strerror(errno);
        return;
    }
    data_ = static_cast<unsigned char*>(p);
    size_ = static_cast<size_t>(st.st_size);
#else
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = path + ": " + std::strerror(errno);
        return;
    }
    // A failed seek or ftell gives -1, which the n <= 0 test below catches together with empty
    // files.
    long n = std::fseek(f, 0, SEEK_END) == 0 ? std::ftell(f) : -1;
    if (n <= 0 || std::fseek(f, 0, SEEK_SET) != 0) {
        error = path + ": empty or unreadable file";
        std::fclose(f);
        return;
    }
    auto* bytes = new unsigned char[static_cast<size_t>(n)];
    const bool whole = std::fread(bytes, 1, static_cast<size_t>(n), f) == static_cast<size_t>(n);
    std::fclose(f);
    if (!whole) {
        delete[] bytes;
        error = path + ": short read";
        return;
    }
    data_ = bytes;
    size_ = static_cast<size_t>(n);
#endif
}

MappedFile::~MappedFile() { Release(); }

// The source is left null and zero, so its destructor frees nothing.
MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    // Without this check, self-assignment would release the very bytes it is meant to keep.
    if (this != &other) {
        Release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void MappedFile::Release() {
    if (!data_) return;
#ifndef __EMSCRIPTEN__
    ::munmap(data_, size_);
#else
    delete[] data_;
#endif
    data_ = nullptr;
    size_ = 0;
}

}  // namespace engine
