// Preloaded into a bigdeal that a test starts: the file system makes no unnamed files
// (O_TMPFILE), as FUSE, vfat and network file systems make none, so that the program takes the
// way it takes there. The program makes them through openat alone. Built with
// BIGDEAL_NO_EXCLUSIVE_RENAME, it renames nothing only where the name is free either
// (RENAME_NOREPLACE), as NFS and many FUSE file systems do.
#include <fcntl.h>
#include <stdio.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>

namespace {

int openRefusingUnnamed(int folder, const char* path, int flags, va_list rest) {
    const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
    const mode_t mode = (flags & O_CREAT) != 0 || unnamed ? va_arg(rest, mode_t) : 0;
    if (unnamed) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_openat, folder, path, flags, mode));
}

}  // namespace

extern "C" int openat(int folder, const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const int fd = openRefusingUnnamed(folder, path, flags, rest);
    va_end(rest);
    return fd;
}

extern "C" int openat64(int folder, const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const int fd = openRefusingUnnamed(folder, path, flags, rest);
    va_end(rest);
    return fd;
}

#if BIGDEAL_NO_EXCLUSIVE_RENAME
extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to,
                         unsigned flags) {
    if ((flags & RENAME_NOREPLACE) != 0) {
        errno = EINVAL;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_renameat2, fromFolder, from, toFolder, to, flags));
}
#endif

/// Being preloaded puts this library ahead of the sanitizer runtime; the runtime's check that
/// it comes first would otherwise end the program. The runtime looks for this name.
extern "C" const char* __asan_default_options() {  // NOLINT(bugprone-reserved-identifier)
    return "verify_asan_link_order=0";
}
