#include "HardeningSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "CodePage.h"
#include "Utf.h"

namespace zabuki::hardening {

std::string Cp(std::u16string_view text) {
  auto bytes = cp932::Encode(text);
  EXPECT_TRUE(bytes) << "not code page 932: " << ToUtf8(text);
  return bytes.value_or(std::string());
}

std::string Line(std::u16string_view text) { return Cp(text) + "\r\n"; }

std::string Head(std::u16string_view memo) {
  std::string bytes = Line(u"【ざぶきのすけ】Ver.1.0") + " 1380 \r\n 2265 \r\n 6420 \r\n 9915 \r\n";
  bytes += Line(memo);
  for (int i = 0; i < 5; ++i) bytes += "RESERVED\r\n";
  return bytes;
}

std::string Row(std::u16string_view memo1, std::u16string_view memo2, std::string_view valueLine) {
  return Line(memo1) + Line(memo2) + std::string(valueLine) + "\r\n" + "\r\n\r\n\r\n\r\n\r\n";
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << "cannot write " << path;
}

std::set<std::string> EntriesOf(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

std::u16string SystemText(int errorNumber) {
  return FromUtf8(std::generic_category().message(errorNumber));
}

ScratchFolder::ScratchFolder() {
  std::string pattern = (fs::temp_directory_path() / "zabuki-hardening-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "mkdtemp: " << std::strerror(errno);
    return;
  }
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  if (path_.empty()) return;
  std::error_code ignored;
  // A test may leave its folder read-only; the owner (or root) can always open it up again.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

SheetState SomeSheet() {
  SheetState state;
  state.rows.AppendRow(RowField::Memo1, u"前の行");
  state.rows.AppendRow(250);
  state.rows.AppendRow(RowField::Memo2, u"ﾒﾓ2");
  state.documentTitle = u"前のシート.123";
  state.sheetMemo = u"前のメモ";
  state.geometry = {u" 100 ", u" 200 ", u" 6000 ", u" 9000 "};
  state.direction(SortKey::Value) = SortDirection::Up;
  return state;
}

namespace {

long MaxRssKilobytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool WriteFileText(const char* path, std::string_view text) {
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = WriteAll(fd, text);
  return ::close(fd) == 0 && ok;
}

}  // namespace

ChildResult InChild(const std::function<std::string()>& fn) {
  ChildResult result;
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return result;
  }
  const pid_t pid = ::fork();
  if (pid < 0) {
    ADD_FAILURE() << "fork: " << std::strerror(errno);
    return result;
  }
  if (pid == 0) {
    ::close(pipeEnds[0]);
    const long start = MaxRssKilobytes();
    const std::string output = fn();
    const std::string measures =
        std::to_string(start) + " " + std::to_string(MaxRssKilobytes()) + "\n";
    // _exit: nothing of the parent's test state runs again in the child.
    ::_exit(WriteAll(pipeEnds[1], measures + output) ? 0 : 1);
  }
  ::close(pipeEnds[1]);
  std::string received;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    received.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipeEnds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  const auto newline = received.find('\n');
  if (newline != std::string::npos) {
    std::sscanf(received.c_str(), "%ld %ld", &result.startKilobytes, &result.peakKilobytes);
    result.output = received.substr(newline + 1);
  }
  return result;
}

std::string EnterPrivateMounts() {
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  // Root with CAP_SYS_ADMIN needs only the mount namespace; anyone else (a container's root
  // without it included) can try a user namespace in which it is root.
  if (uid != 0 || ::unshare(CLONE_NEWNS) != 0) {
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
      return std::string("no private mount namespace: unshare(CLONE_NEWUSER | CLONE_NEWNS): ") +
             std::strerror(errno);
    if (!WriteFileText("/proc/self/setgroups", "deny") ||
        !WriteFileText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !WriteFileText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
      return std::string("user namespace maps: ") + std::strerror(errno);
  }
  // Mounts made from here on stay in this namespace.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return std::string("mount --make-rprivate /: ") + std::strerror(errno);
  return {};
}

}  // namespace zabuki::hardening
