// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "tests/printqt/PrivateCups.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <sys/types.h>
#include <unistd.h>

#include <csignal>

namespace zabuki::test {

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs a CUPS server of the tests' own, with its configuration, spool and logs in a temporary
// folder, apart from any server of the system. Start checks what is needed, writes the
// configuration, launches cupsd and polls until lpstat reports it as running; it returns an empty
// text on success and otherwise the reason. Client then runs CUPS tools against this server,
// Freeze and Thaw suspend and resume it, and Stop, which the destructor also calls, ends it.
constexpr int kStartSeconds = 20;

bool WriteFile(const QString& path, const QString& text) {
  QFile file(path);
  // The size is compared in UTF-8 bytes, as write counts bytes and not characters; a partial write
  // counts as failure.
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
         file.write(text.toUtf8()) == text.toUtf8().size();
}

}  // namespace

PrivateCups::PrivateCups() : clientEnvironment_(QProcessEnvironment::systemEnvironment()) {
  // The CUPS client library takes its server from this variable, so programs started with this
  // environment reach the private server and not the system's.
  clientEnvironment_.insert(u"CUPS_SERVER"_s, SocketPath());
}

PrivateCups::~PrivateCups() { Stop(); }

void PrivateCups::Stop() {
  // Makes a second call harmless, such as the destructor's after an explicit Stop.
  if (!Running()) return;
  Thaw();  // a frozen server would not see the signal to end
  cupsd_.terminate();
  // cupsd gets 10 seconds to end in order before it is killed.
  if (!cupsd_.waitForFinished(10'000)) {
    cupsd_.kill();
    cupsd_.waitForFinished(5'000);
  }
}

// The check for Running has to come first: without a process the id is 0, and kill with 0 would
// stop the whole process group, the tests included.
bool PrivateCups::Freeze() { return Running() && kill(pid_t(cupsd_.processId()), SIGSTOP) == 0; }

bool PrivateCups::Thaw() { return Running() && kill(pid_t(cupsd_.processId()), SIGCONT) == 0; }

bool PrivateCups::WriteConfiguration() {
  for (const QString& folder : {u"conf"_s, u"spool"_s, u"cache"_s, u"state"_s, u"log"_s}) {
    if (!QDir(dir_.path()).mkpath(folder)) return false;
  }
  // The filters run as the lp user and have to reach the spool inside the temporary folder.
  QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                         QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                         QFile::ExeOther);
  // The arguments are filled in together, in the order %1 to %5; %2 serves twice, as spool and as
  // folder for temporary files.
  const QString files =
      uR"(ServerRoot %1
RequestRoot %2
TempDir %2
CacheDir %3
StateDir %4
AccessLog %5/access_log
ErrorLog %5/error_log
PageLog %5/page_log
SystemGroup root
FileDevice Yes
)"_s.arg(Path(u"conf"_s), Path(u"spool"_s), Path(u"cache"_s), Path(u"state"_s), Path(u"log"_s));
  // The only Listen line is the private socket, so no network port is opened. Access is allowed
  // without authentication, because the tests' clients have no password to give.
  const QString daemon =
      uR"(Listen %1
LogLevel debug
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
)"_s.arg(SocketPath());
  return WriteFile(Path(u"conf/cups-files.conf"_s), files) &&
         WriteFile(Path(u"conf/cupsd.conf"_s), daemon);
}

QString PrivateCups::Start() {
  if (!dir_.isValid()) return u"no temporary folder: "_s + dir_.errorString();
  // These checks come before anything is written or started, so an unsuitable machine yields a
  // readable reason and no process to clean up.
  if (geteuid() != 0) {
    return u"cupsd runs the cups-pdf backend only as root, and the tests do not run as root"_s;
  }
  if (!QFile::exists(QStringLiteral(ZABUKI_CUPSD))) return u"cupsd is not installed (cups)"_s;
  if (!WriteConfiguration()) return u"cannot write the configuration of cupsd"_s;

  cupsd_.setProgram(QStringLiteral(ZABUKI_CUPSD));
  // With -f cupsd stays in the foreground. Otherwise it would detach and the process watched here
  // would end, so Running and Stop would lose the server.
  cupsd_.setArguments(
      {u"-f"_s, u"-c"_s, Path(u"conf/cupsd.conf"_s), u"-s"_s, Path(u"conf/cups-files.conf"_s)});
  cupsd_.setProcessChannelMode(QProcess::MergedChannels);
#ifdef __linux__
  // The server ends with the test process, even when the test crashes.
  cupsd_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
#endif
  cupsd_.start();
  if (!cupsd_.waitForStarted(5'000)) return u"cupsd does not start: "_s + cupsd_.errorString();

  const QDeadlineTimer deadline(kStartSeconds * 1000);
  while (!deadline.hasExpired()) {
    // Without this check, a server that fails on its configuration would be waited for until the
    // deadline, and its own message would come late.
    if (!Running()) {
      return u"cupsd ended at once: "_s + QString::fromLocal8Bit(cupsd_.readAll()) + LogTail();
    }
    QString answer;
    // The file check saves starting lpstat before the socket is there. The wording matters too:
    // "scheduler is not running" does not contain the text looked for.
    if (QFile::exists(SocketPath()) && Client(QStringLiteral(ZABUKI_LPSTAT), {u"-r"_s}, &answer) &&
        answer.contains(u"scheduler is running"_s)) {
      return {};
    }
    QThread::msleep(100);
  }
  return u"cupsd does not answer within %1 s: "_s.arg(kStartSeconds) + LogTail();
}

bool PrivateCups::Client(const QString& program, const QStringList& arguments, QString* output) {
  QProcess client;
  client.setProcessEnvironment(clientEnvironment_);
  client.setProcessChannelMode(QProcess::MergedChannels);
  client.start(program, arguments);
  const bool ok = client.waitForFinished(30'000) && client.exitStatus() == QProcess::NormalExit &&
                  client.exitCode() == 0;
  // Filled in on failure too, so the caller can show what the program said; both of its channels
  // are merged. A null pointer means the output is not wanted.
  if (output != nullptr) *output = QString::fromLocal8Bit(client.readAll());
  return ok;
}

QString PrivateCups::LogTail(int lines) const {
  QFile log(Path(u"log/error_log"_s));
  if (!log.open(QIODevice::ReadOnly)) return {};
  QStringList all = QString::fromLocal8Bit(log.readAll()).split(u'\n');
  // With 100 lines in the log and 40 wanted, the tail starts at index 60; a shorter log is
  // returned whole, since the start never goes below 0. The line break in front sets it off from
  // the message it is appended to.
  return u"\n"_s + all.mid(qMax<qsizetype>(0, all.size() - lines)).join(u'\n');
}

}  // namespace zabuki::test
