// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "sheetfile/FileAccess.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "core/Utf.h"
#include "sheetfile/SaveTemporaries.h"
#include "sheetfile/SheetFileReasons.h"

namespace zabuki::fileaccess {

namespace {

std::u16string WindowsText(DWORD code) { return reasons::SystemText(static_cast<int>(code)); }

class Handle {
public:
  explicit Handle(HANDLE h) : h_(h) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { Close(); }
  bool Valid() const { return h_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return h_; }
  void Reset(HANDLE h) {
    Close();
    h_ = h;
  }
  bool Close() {
    if (!Valid()) return true;
    const bool closed = CloseHandle(h_) != 0;
    h_ = INVALID_HANDLE_VALUE;
    return closed;
  }

private:
  HANDLE h_;
};

constexpr std::string_view kPrefix = "~zabuki-";

std::wstring Wide(std::string_view ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// Removes the temporary files that killed saves of this target left, as large as the sheet. A
// save holds its file open without sharing it for deletion, so deleting a file fails while a
// save (of any process, on any machine) writes it; a file written to lately stays as well. The
// file system matches the names, on a network folder the server, so a big folder is not listed
// here whole; a run looks once per target all the same.
void SweepStaleTemporaries(const std::filesystem::path& folder,
                           const std::filesystem::path& target) {
  const std::string stem = TemporaryStemOf(target);
  if (!FirstSweepOf(folder, stem)) return;
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  const auto ticks = [](const FILETIME& t) {
    return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  const unsigned long long staleTicks =
      std::chrono::duration_cast<std::chrono::seconds>(kStaleAfter).count() * 10000000ull;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileExW((folder / (Wide(stem) + L"*.tmp")).c_str(), FindExInfoBasic,
                                   &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = found.cFileName;
    unsigned long pid = 0;
    // Our names are ASCII; any other is not ours.
    if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
        std::any_of(name.begin(), name.end(), [](wchar_t c) { return c > 0x7F; }))
      continue;
    const std::string ascii(name.begin(), name.end());
    if (!ascii.starts_with(stem) ||
        !TemporaryProcess(std::string_view(ascii).substr(stem.size()), pid) ||
        pid == GetCurrentProcessId() || ticks(found.ftLastWriteTime) + staleTicks > ticks(now))
      continue;
    DeleteFileW((folder / name).c_str());
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

}  // namespace

std::string TemporaryStemOf(const std::filesystem::path& target) {
  return TemporaryStem(kPrefix, target);
}

void SweepSaveLeftovers(const std::filesystem::path& target) {
  SweepStaleTemporaries(target.parent_path(), target);
}

namespace {

// A broken pipe is the end of what its writer sent.
std::optional<std::u16string> ReadHandle(HANDLE handle,
                                         const std::function<bool(std::string_view)>& sink) {
  std::vector<char> piece(kPieceBytes);
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(handle, piece.data(), static_cast<DWORD>(piece.size()), &got, nullptr)) {
      const DWORD error = GetLastError();
      if (error == ERROR_BROKEN_PIPE) return std::nullopt;
      return reasons::CannotRead(WindowsText(error));
    }
    if (got == 0) return std::nullopt;
    if (!sink(std::string_view(piece.data(), got))) return std::nullopt;
  }
}

}  // namespace

std::optional<std::u16string> ReadInPieces(const std::filesystem::path& path,
                                           const std::function<bool(std::string_view)>& sink,
                                           Accept accept) {
  Handle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return reasons::CannotOpen(WindowsText(GetLastError()));
  const DWORD type = GetFileType(file.Get());
  if (type != FILE_TYPE_DISK && (accept != Accept::Streams || type != FILE_TYPE_PIPE))
    return reasons::NotARegularFile(u"デバイス");
  return ReadHandle(file.Get(), sink);
}

std::optional<std::u16string> ReadStandardInput(const std::function<bool(std::string_view)>& sink) {
  return ReadHandle(GetStdHandle(STD_INPUT_HANDLE), sink);
}

std::optional<std::u16string> ReplaceAtomically(const std::filesystem::path& target,
                                                std::span<const std::string_view> pieces) {
  // A read-only file is refused here: Windows refuses to rename over it, but not every system
  // that runs Windows programs does. The new file keeps the old one's hidden, system and
  // not-indexed attributes (the archive attribute comes with the new content anyway).
  const DWORD oldAttributes = GetFileAttributesW(target.c_str());
  DWORD attributes = FILE_ATTRIBUTE_NORMAL;
  if (oldAttributes != INVALID_FILE_ATTRIBUTES && !(oldAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    if (oldAttributes & FILE_ATTRIBUTE_READONLY)
      return reasons::CannotReplace(WindowsText(ERROR_ACCESS_DENIED));
    constexpr DWORD kKept =
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if (oldAttributes & kKept) attributes = oldAttributes & kKept;
  }
  const std::filesystem::path folder = target.parent_path();
  std::filesystem::path temporary;
  Handle file(INVALID_HANDLE_VALUE);
  DWORD error = 0;
  for (int attempt = 0; attempt < 100 && !file.Valid(); ++attempt) {
    temporary = folder / (Wide(TemporaryStemOf(target)) + std::to_wstring(GetCurrentProcessId()) +
                          L"-" + std::to_wstring(NextTemporaryNumber()) + L".tmp");
    file.Reset(
        CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr));
    error = GetLastError();
    if (!file.Valid() && error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
  }
  if (!file.Valid()) return reasons::CannotCreateTemporary(WindowsText(error));

  auto fail = [&](std::u16string reason) -> std::optional<std::u16string> {
    file.Close();
    DeleteFileW(temporary.c_str());
    return reason;
  };
  for (std::string_view bytes : pieces) {
    while (!bytes.empty()) {
      const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
      DWORD wrote = 0;
      if (!WriteFile(file.Get(), bytes.data(), want, &wrote, nullptr))
        return fail(reasons::CannotWrite(WindowsText(GetLastError())));
      bytes.remove_prefix(wrote);
    }
  }
  if (!FlushFileBuffers(file.Get())) return fail(reasons::CannotWrite(WindowsText(GetLastError())));
  if (!file.Close()) return fail(reasons::CannotWrite(WindowsText(GetLastError())));
  if (!MoveFileExW(temporary.c_str(), target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return fail(reasons::CannotReplace(WindowsText(GetLastError())));
  SweepStaleTemporaries(folder, target);
  return std::nullopt;
}

}  // namespace zabuki::fileaccess

namespace zabuki::reasons {

std::u16string SystemText(int systemError) {
  const auto code = static_cast<DWORD>(systemError);
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::u16string text;
  if (length != 0 && buffer != nullptr)
    text.assign(reinterpret_cast<const char16_t*>(buffer), length);
  LocalFree(buffer);
  while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n' || text.back() == u' ' ||
                           text.back() == u'.' || text.back() == u'。'))
    text.pop_back();
  if (text.empty()) text = u"Windows error " + Decimal(code);
  return text;
}

}  // namespace zabuki::reasons
