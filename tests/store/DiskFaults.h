// Test helpers that make a disk misbehave: a small tmpfs that fills up or turns read-only, damaged pages.
#pragma once
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

namespace diskfaults {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with everything in it.
struct TempDir {
    fs::path path;
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "qv_test_XXXXXX").string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data())) path = buf.data();
    }
    ~TempDir() {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(path, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
};

// A tmpfs of a given size mounted on a fresh folder; needs the right to mount (root in a container).
struct Tmpfs {
    TempDir dir;
    bool mounted = false;
    std::string why;  // why it could not be mounted
    explicit Tmpfs(size_t bytes) {
        std::string opts = "size=" + std::to_string(bytes) + ",mode=0700";
        if (::mount("tmpfs", dir.path.c_str(), "tmpfs", 0, opts.c_str()) == 0) mounted = true;
        else why = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    }
    ~Tmpfs() {
        if (mounted) ::umount2(dir.path.c_str(), MNT_DETACH);
    }
    bool SetReadOnly(bool ro) {
        unsigned long flags = MS_REMOUNT | (ro ? MS_RDONLY : 0);
        return ::mount("tmpfs", dir.path.c_str(), "tmpfs", flags, nullptr) == 0;
    }
    // Takes every free byte, so the next write that grows a file fails with "no space".
    fs::path Fill() {
        fs::path filler = dir.path / "filler";
        FILE* f = std::fopen(filler.c_str(), "wb");
        if (!f) return filler;
        std::vector<char> block(4096, 'f');
        while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
        }
        std::fclose(f);
        // Whatever is left is less than a page; take that too.
        f = std::fopen(filler.c_str(), "ab");
        if (f) {
            while (std::fputc('f', f) != EOF && std::fflush(f) == 0) {
            }
            std::fclose(f);
        }
        return filler;
    }
};

// Overwrites one page of a database file with random bytes.
inline void DamagePage(const fs::path& file, size_t page, unsigned seed, size_t pageSize = 4096) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>((page - 1) * pageSize));
    std::mt19937 rng(seed);
    for (size_t i = 0; i < pageSize; ++i) f.put(static_cast<char>(rng()));
}

}  // namespace diskfaults
