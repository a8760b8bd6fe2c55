// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// What the recovery copy needs of the system: the user's folder for it, a lock that shows
// whether the process that wrote a copy still runs, and a call when the system asks the
// program to end (a terminal closed, a kill, a console closed).

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zabuki::ui {

// $XDG_STATE_HOME/zabuki (~/.local/state/zabuki by default), or zabuki in the user's local
// application data on Windows. Not created here.
QString RecoveryFolder();

// The folder of the copies, and every file in it, is the user's alone: another user who could
// plant a link or a pipe there could make the copy overwrite another file or hang the program.
// So the folder must be a real folder (no link) owned by the user that only they can enter,
// and the copy's files are opened without following a link, never in a way that waits, and
// read only when they are regular files of the user.

// Why a folder is refused.
inline constexpr std::u16string_view kFolderIsLink = u"フォルダーではなく、リンクです。";
inline constexpr std::u16string_view kNotAFolder = u"フォルダーではありません。";
inline constexpr std::u16string_view kOthersFolder = u"ほかのユーザーのフォルダーです。";
inline constexpr std::u16string_view kOpenToOthers = u"ほかのユーザーも入れるフォルダーです。";
inline constexpr std::u16string_view kCannotMakeFolder = u"フォルダーを作れません。";

// Makes the folder (mode 0700) and its parents where they are missing, and checks it; a folder
// of the user's that others may enter is closed to them. The reason it is refused, in the
// user's words, or nothing when it can be used.
std::optional<QString> PrepareFolder(const QString& path);
// The same check (closing it too), for a folder that is not to be made: nothing when it is
// missing or fine.
std::optional<QString> CheckFolder(const QString& path);

// Writes the bytes to a new file beside the path (made afresh, never through a link), flushes
// it to disk when durable, and renames it over the path. The reason of a failure, or nothing.
std::optional<QString> ReplaceWithBytes(const QString& path, std::string_view bytes, bool durable);

// The bytes of the file when it is a regular file of the user's of at most maxBytes; nothing
// for a link, a pipe, a device, someone else's file, a larger one or none at all.
std::optional<std::string> ReadPrivateFile(const QString& path, std::size_t maxBytes);

struct FolderEntry {
  QString name;
  std::int64_t modified = 0;  // nanoseconds since the epoch
};
// The regular files of the user's in the folder whose names start with prefix, newest first.
std::vector<FolderEntry> PrivateFiles(const QString& folder, const QString& prefix);

// A lock on a file, held until destroyed. A process that ends in any way, killed included,
// lets go of its locks, so a copy whose lock can be taken belongs to nobody any more. The lock
// is on the open file, not on a process number, so it holds across containers too.
class CopyLock {
public:
  virtual ~CopyLock() = default;
  // Null when another holder has it, or the file cannot be made, or what is there is not a
  // regular file of the user's; creates the file.
  static std::unique_ptr<CopyLock> Take(const QString& path);
};

// From then on, the system's request to end calls onEnd on the user-interface thread and
// then ends the program the way that request would have. Once per process.
void WatchEndRequests(std::function<void()> onEnd);

// Identifies this process among the copies in the folder: its number and when it started.
QString ProcessName();

}  // namespace zabuki::ui
