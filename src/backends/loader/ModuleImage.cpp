#include "backends/loader/ModuleImage.h"

#include <elf.h>
#include <link.h>
#include <unistd.h>

#include <cstring>
#include <vector>

/// The program's own ELF header, which the linker places at the start of its image: the
/// machine a module must be built for. The linker gives it this name.
extern "C" const ElfW(Ehdr) __ehdr_start;  // NOLINT(bugprone-reserved-identifier)

namespace bigdeal {

namespace {

/// True when `length` bytes at `offset` lie within a file of `size` bytes.
bool within(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
    return offset <= size && length <= size - offset;
}

std::string cutShort(std::uint64_t size, std::uint64_t needed) {
    return "is cut short: " + std::to_string(size) + " bytes, where its code needs " +
           std::to_string(needed);
}

bool readAt(int fd, void* into, std::size_t length, std::uint64_t offset) {
    return ::pread(fd, into, length, static_cast<off_t>(offset)) == static_cast<ssize_t>(length);
}

}  // namespace

std::string imageFault(int fd, std::uint64_t size) {
    ElfW(Ehdr) header{};
    if (size < sizeof header || !readAt(fd, &header, sizeof header, 0) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) {
        return "is no module (it has no ELF header)";
    }
    const ElfW(Ehdr)& own = __ehdr_start;
    if (header.e_ident[EI_CLASS] != own.e_ident[EI_CLASS] ||
        header.e_ident[EI_DATA] != own.e_ident[EI_DATA] || header.e_machine != own.e_machine) {
        return "is built for another machine";
    }
    if (header.e_type != ET_DYN || header.e_phentsize != sizeof(ElfW(Phdr))) {
        return "is no module (it is no shared object)";
    }
    const std::uint64_t tableSize = std::uint64_t{header.e_phnum} * sizeof(ElfW(Phdr));
    if (!within(header.e_phoff, tableSize, size)) {
        return cutShort(size, header.e_phoff + tableSize);
    }
    std::vector<ElfW(Phdr)> segments(header.e_phnum);
    if (!readAt(fd, segments.data(), tableSize, header.e_phoff)) {
        return cutShort(size, header.e_phoff + tableSize);
    }
    for (const ElfW(Phdr) & segment : segments) {
        if (segment.p_type == PT_LOAD && !within(segment.p_offset, segment.p_filesz, size)) {
            return cutShort(size, segment.p_offset + segment.p_filesz);
        }
    }
    return {};
}

}  // namespace bigdeal
