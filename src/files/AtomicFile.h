// Files written completely or not at all: through a hidden temporary name in the same folder,
// renamed into place at the end.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "files/Descriptor.h"
#include "files/OpenFolder.h"

namespace bigdeal {

/// Writes the bytes to the file `name` in the folder. The temporary is made with O_EXCL under a
/// fresh name, so nothing is written through a link or into a file someone else made; a link
/// at `name` itself is replaced, not followed. False and a message in `error` on failure (a
/// full disk, a file size limit, the folder removed), leaving no temporary.
bool writeFileAtomically(const OpenFolder& folder, const std::string& name, std::string_view bytes,
                         std::string& error);

/// Writes the bytes to the file `name` in the folder that is not there yet: made unnamed
/// (O_TMPFILE) and given its name only once complete, which makes one entry in the folder
/// where a temporary and its rename make two. A file made at `name` meanwhile is not replaced:
/// false with what stands there. Where the file system makes no unnamed files, or /proc is not
/// there to name one by, through a hidden temporary as writeFileAtomically, which is given
/// the name only where nothing stands at it.
bool writeNewFileAtomically(const OpenFolder& folder, const std::string& name,
                            std::string_view bytes, std::string& error);

/// The same as writeFileAtomically for the file at `path`.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string& error);

/// A new hidden file in the folder, made with O_EXCL under a name no other file has (a
/// leftover of an earlier run included), with the mode a new file gets. Its name, in `name`,
/// is short and of one length whatever the file is to be called, so that it fits wherever
/// that name fits. An empty descriptor on failure (errno tells why).
Descriptor createTemporary(const OpenFolder& folder, std::string& name);

/// True when a new file can be made in the folder, told by making one that is dropped at once:
/// unnamed, so that the folder never shows it, whatever ends the program meanwhile; a hidden
/// named one, removed again, where the file system makes no unnamed files. False otherwise
/// (errno tells why: no permission, a read-only or a full file system).
bool takesNewFiles(const OpenFolder& folder);

/// Renames the file `from` in the folder to `to` only where nothing stands at `to`: by an
/// exclusive rename, or on a file system that has none (NFS, many FUSE ones), by a second link
/// and the old name removed. 0, or why it could not (EEXIST when something stands there).
int renameWhereFree(const OpenFolder& folder, const std::string& from, const std::string& to);

/// Writes all the bytes to the descriptor, going on after interrupted writes; false when a
/// write fails (errno tells why).
bool writeAll(int fd, std::string_view bytes);

}  // namespace bigdeal
