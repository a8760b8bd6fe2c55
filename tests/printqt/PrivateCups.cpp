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
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <vector>

namespace zabuki::test {

using namespace Qt::Literals::StringLiterals;

namespace {

// Applies to each wait on its own: DriverlessPrinter::Start() waits once for the bus and once for
// the printer, so it can take about 40 s before it gives up.
constexpr int kStartSeconds = 20;

// True only if every byte was accepted. The comparison uses the length in UTF-8, which is greater
// than the number of characters as soon as the text is not plain ASCII.
bool WriteFile(const QString& path, const QString& text) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
         file.write(text.toUtf8()) == text.toUtf8().size();
}

// The children end with the test process, even when the test crashes.
void EndWithTheTest(QProcess& process) {
#ifdef __linux__
  // Runs in the child between fork and exec, so it has to be set before start(). The kernel then
  // sends SIGTERM when the thread that started the child ends, and no destructor is needed for
  // that.
  process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
#else
  (void)process;
#endif
}

// Asks with SIGTERM and waits up to 10 s, then kills and waits up to 5 s more. A process that is
// not running is left alone, so calling this for one that was not started does no harm.
void EndProcess(QProcess& process) {
  if (process.state() == QProcess::NotRunning) return;
  process.terminate();
  if (!process.waitForFinished(10'000)) {
    process.kill();
    process.waitForFinished(5'000);
  }
}

sockaddr_un UnixAddress(const QString& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray bytes = QFile::encodeName(path);
  // Copies at most one byte less than the field holds (107 of 108 on Linux). The address was
  // zeroed, so a terminating zero remains. A path has to fit in that length to name the same
  // socket.
  std::memcpy(address.sun_path, bytes.constData(),
              std::min(sizeof(address.sun_path) - 1, static_cast<size_t>(bytes.size())));
  return address;
}

// Only tells whether something is listening: the connection is closed again without a byte being
// sent.
bool ConnectsTo(const sockaddr* address, socklen_t length, int family) {
  const int fd = socket(family, SOCK_STREAM, 0);
  if (fd < 0) return false;
  const bool connected = ::connect(fd, address, length) == 0;
  close(fd);
  return connected;
}

// A loopback port nobody listens on now.
int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  int port = 0;
  // The port in the zeroed address is 0, which lets the kernel choose a free one, and getsockname
  // reads back its choice. If either call fails, the result stays 0.
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  // Gives the port back, because the program it is meant for has to bind it itself.
  close(fd);
  return port;
}

// One connection through the door: what each side has sent and the other has not yet taken.
struct Passage {
  // Copies of a Passage share these descriptors and nothing closes them automatically; Pass() does
  // so when it drops the passage.
  int client = -1, server = -1;
  QByteArray toServer, toClient;
  QByteArray fromClient;   // all the client sent, read for its requests
  qsizetype read = 0;      // how far fromClient has been read
  qsizetype request = -1;  // where the request whose operation is still to come begins
  // Set when reading from that side has ended or failed. Bytes it sent earlier can still be
  // waiting in the buffer for the other side.
  bool clientDone = false, serverDone = false;
};

// What the client has begun to send since the last look: -1 for the start of a request, then
// its IPP operation once the bytes that tell it have come.
std::vector<int> NewRequests(Passage& p) {
  // Works as a small state machine kept in the Passage: it looks for a request while p.request is
  // negative, otherwise it waits for the bytes of the operation. It can stop at any point and
  // resume with the next data, so it does not matter how the stream was cut into reads.
  std::vector<int> events;
  for (;;) {
    if (p.request < 0) {
      // When nothing is found, p.read stays where it is, so a "POST " split over two reads is
      // found once its second half has come.
      p.request = p.fromClient.indexOf("POST ", p.read);
      if (p.request < 0) break;
      // Reported once per request, since p.request stays set until the operation has been read.
      events.push_back(-1);
      p.read = p.request + 5;
    }
    const qsizetype headEnd = p.fromClient.indexOf("\r\n\r\n", p.request);
    if (headEnd < 0) break;
    qsizetype body = headEnd + 4;
    // In a chunked body a line with the chunk size comes before the data and has to be skipped.
    // The head is lowered first because HTTP header names do not depend on case.
    if (p.fromClient.mid(p.request, headEnd - p.request).toLower().contains("chunked")) {
      const qsizetype line = p.fromClient.indexOf("\r\n", body);
      if (line < 0) break;
      body = line + 2;
    }
    if (p.fromClient.size() < body + 4) break;
    // An IPP message begins with two version bytes, then the operation in two bytes, high byte
    // first. A body beginning 01 01 00 0B gives (0 << 8) | 11 = 11.
    events.push_back((static_cast<unsigned char>(p.fromClient[body + 2]) << 8) |
                     static_cast<unsigned char>(p.fromClient[body + 3]));
    p.read = body + 4;
    p.request = -1;
  }
  return events;
}

}  // namespace

// Listens before the thread starts, so a client can connect as soon as the constructor has
// returned. On failure error_ says why and no thread runs.
FreezingDoor::FreezingDoor(const QString& serverSocket, pid_t server, int freezeAfterOperation)
    : serverSocket_(serverSocket), server_(server), freezeAfter_(freezeAfterOperation) {
  listener_ = socket(AF_UNIX, SOCK_STREAM, 0);
  const sockaddr_un address = UnixAddress(SocketPath());
  if (!dir_.isValid() || listener_ < 0 ||
      bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
      listen(listener_, 16) != 0) {
    error_ =
        u"cannot listen at "_s + SocketPath() + u": "_s + QString::fromLocal8Bit(strerror(errno));
    return;
  }
  thread_ = std::thread([this] { Pass(); });
}

FreezingDoor::~FreezingDoor() {
  // Pass() looks at the flag at least about every 20 ms, the limit of its poll. The listener is
  // closed only after the join because the thread still uses it until then. A server stopped by
  // the door is not continued here.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) close(listener_);
}

// One thread carries all connections. Each round polls the sockets, takes in a new client, reads
// what has come, looks through the client's bytes for requests and then passes on what the other
// side will take.
void FreezingDoor::Pass() {
  std::vector<Passage> passages;
  bool asked = false;  // the operation to freeze after has been asked
  auto send = [](int fd, QByteArray& bytes) {
    if (bytes.isEmpty()) return;
    // Does not wait when the receiver is full, as a stopped server soon is; the rest stays in the
    // buffer for a later round. MSG_NOSIGNAL turns a closed peer into an error instead of a
    // SIGPIPE, which would end the test process.
    const ssize_t sent = ::send(fd, bytes.constData(), static_cast<size_t>(bytes.size()),
                                MSG_DONTWAIT | MSG_NOSIGNAL);
    if (sent > 0) bytes.remove(0, sent);
  };
  while (!stop_) {
    // The listener has index 0, and passage i has its client at 1 + 2i and its server at 2 + 2i,
    // so passage 1 uses 3 and 4. The reads below depend on this order.
    std::vector<pollfd> fds{{listener_, POLLIN, 0}};
    for (const Passage& p : passages) {
      fds.push_back({p.client, static_cast<short>(p.clientDone ? 0 : POLLIN), 0});
      fds.push_back({p.server, static_cast<short>(p.serverDone ? 0 : POLLIN), 0});
    }
    // Writability is not polled for, so the 20 ms limit is also what gets leftover bytes sent when
    // nothing new arrives.
    if (poll(fds.data(), fds.size(), 20) < 0) continue;
    // A passage added below has no entry in fds, so the loop that reads must not go past this
    // count.
    const std::size_t polled = passages.size();  // one accepted now is read from next time
    if (fds[0].revents & POLLIN) {
      Passage p;
      p.client = accept(listener_, nullptr, nullptr);
      p.server = socket(AF_UNIX, SOCK_STREAM, 0);
      const sockaddr_un address = UnixAddress(serverSocket_);
      if (p.client >= 0 && p.server >= 0 &&
          ::connect(p.server, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) {
        passages.push_back(p);
      } else {
        // If the server cannot be reached, the client sees its connection close, and the door goes
        // on serving the others.
        if (p.client >= 0) close(p.client);
        if (p.server >= 0) close(p.server);
      }
    }
    char buffer[65536];
    for (std::size_t i = 0; i < polled; ++i) {
      Passage& p = passages[i];
      if (fds[1 + 2 * i].revents & (POLLIN | POLLHUP | POLLERR)) {
        const ssize_t got = read(p.client, buffer, sizeof(buffer));
        if (got <= 0) {
          p.clientDone = true;
        } else {
          p.fromClient.append(buffer, got);
          for (const int event : NewRequests(p)) {
            // Stops the server when the first request after the awaited operation begins, before
            // any byte of that read is passed on. With operation 2, the events -1, 2, -1 set asked
            // at the 2 and stop the server at the second -1. That next request may come over
            // another connection, because asked is shared by all passages.
            if (event < 0 && asked && !froze_) froze_ = kill(server_, SIGSTOP) == 0;
            if (event == freezeAfter_) asked = true;
          }
          p.toServer.append(buffer, got);
        }
      }
      if (fds[2 + 2 * i].revents & (POLLIN | POLLHUP | POLLERR)) {
        const ssize_t got = read(p.server, buffer, sizeof(buffer));
        if (got <= 0) {
          p.serverDone = true;
        } else {
          p.toClient.append(buffer, got);
        }
      }
      // Tried every round, also without new data, so bytes left over from earlier get another
      // chance.
      send(p.server, p.toServer);
      send(p.client, p.toClient);
    }
    // A side that has ended is passed on once all it sent has gone through: what a client wrote
    // before it went stays in the server's socket for the server to read.
    for (std::size_t i = passages.size(); i-- > 0;) {
      Passage& p = passages[i];
      // The loop runs backwards, so erasing a passage moves only those already visited.
      if ((p.clientDone && p.toServer.isEmpty()) || (p.serverDone && p.toClient.isEmpty())) {
        close(p.client);
        close(p.server);
        passages.erase(passages.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
  }
  for (const Passage& p : passages) {
    close(p.client);
    close(p.server);
  }
}

DriverlessPrinter::~DriverlessPrinter() {
  // The printer ends first because it was started with the address of this bus.
  EndProcess(printer_);
  EndProcess(bus_);
}

// Of use only after Start(), which chooses the port.
QString DriverlessPrinter::Uri() const { return u"ipp://localhost:%1/ipp/print"_s.arg(port_); }

// QDir::Time puts the newest file first and Reversed turns that round, so the documents come in
// the order they were written.
QStringList DriverlessPrinter::Documents() const {
  QStringList documents;
  const QDir spool(dir_.filePath(u"spool"_s));
  for (const QString& name :
       spool.entryList({u"*.pdf"_s}, QDir::Files, QDir::Time | QDir::Reversed)) {
    documents << spool.filePath(name);
  }
  return documents;
}

// Starts the bus and then the printer that uses it. An empty result means the printer accepts
// connections; otherwise the text says which step failed.
QString DriverlessPrinter::Start() {
  if (!QFile::exists(QStringLiteral(ZABUKI_IPPEVEPRINTER))) {
    return u"ippeveprinter is not installed (cups-ipp-utils)"_s;
  }
  if (!dir_.isValid() || !QDir(dir_.path()).mkpath(u"spool"_s)) return u"no temporary folder"_s;
  const QString bus = dir_.filePath(u"bus"_s);
  bus_.setProgram(QStringLiteral(ZABUKI_DBUS_DAEMON));
  bus_.setArguments({u"--session"_s, u"--nofork"_s, u"--address=unix:path="_s + bus});
  bus_.setProcessChannelMode(QProcess::MergedChannels);
  EndWithTheTest(bus_);
  bus_.start();
  const QDeadlineTimer busUp(kStartSeconds * 1000);
  // Ends when the socket appears, the time is up or the daemon has gone. Which of these it was is
  // settled by looking for the socket again afterwards.
  while (!QFile::exists(bus) && !busUp.hasExpired() && bus_.state() != QProcess::NotRunning) {
    QThread::msleep(20);
  }
  if (!QFile::exists(bus))
    return u"dbus-daemon does not start: "_s + QString::fromLocal8Bit(bus_.readAll());

  port_ = FreePort();
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Points the printer at the private bus in place of the system one, so the machine needs no
  // system bus running.
  environment.insert(u"DBUS_SYSTEM_BUS_ADDRESS"_s, u"unix:path="_s + bus);
  printer_.setProcessEnvironment(environment);
  printer_.setProgram(QStringLiteral(ZABUKI_IPPEVEPRINTER));
  // The documents go to the folder that Documents() lists, and -k keeps them there after the job
  // instead of deleting them.
  printer_.setArguments({u"-p"_s, QString::number(port_), u"-n"_s, u"localhost"_s, u"-f"_s,
                         u"application/pdf"_s, u"-d"_s, dir_.filePath(u"spool"_s), u"-k"_s, u"-r"_s,
                         u"off"_s, u"-m"_s, u"Everywhere"_s,
                         // Without a command of its own it waits 5 to 15 s a job, as if printing.
                         u"-c"_s, QStringLiteral(ZABUKI_TRUE), u"zabuki_ipp"_s});
  printer_.setProcessChannelMode(QProcess::MergedChannels);
  EndWithTheTest(printer_);
  printer_.start();
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port_));
  const QDeadlineTimer printerUp(kStartSeconds * 1000);
  while (!printerUp.hasExpired()) {
    // Looked at before connecting, so a printer that fails at once is reported with its own output
    // and not only after the full wait.
    if (printer_.state() == QProcess::NotRunning) {
      return u"ippeveprinter ended at once: "_s + QString::fromLocal8Bit(printer_.readAll());
    }
    if (ConnectsTo(reinterpret_cast<const sockaddr*>(&address), sizeof(address), AF_INET))
      return {};
    QThread::msleep(50);
  }
  return u"ippeveprinter does not answer within %1 s"_s.arg(kStartSeconds);
}

// Starts nothing. Programs run through Client() receive this environment, and CUPS_SERVER leads
// them to the private socket instead of the system's server.
PrivateCups::PrivateCups() : clientEnvironment_(QProcessEnvironment::systemEnvironment()) {
  clientEnvironment_.insert(u"CUPS_SERVER"_s, SocketPath());
}

PrivateCups::~PrivateCups() { Stop(); }

void PrivateCups::Stop() {
  // Makes a second call harmless, as when the destructor follows an explicit Stop().
  if (!Running()) return;
  Thaw();  // a frozen server would not see the signal to end
  EndProcess(cupsd_);
}

// SIGSTOP leaves the sockets open, so clients wait for an answer instead of being refused.
// Running() has to be asked first: without a process the id is 0, and kill would then signal the
// test's own process group.
bool PrivateCups::Freeze() { return Running() && kill(pid_t(cupsd_.processId()), SIGSTOP) == 0; }

bool PrivateCups::Thaw() { return Running() && kill(pid_t(cupsd_.processId()), SIGCONT) == 0; }

bool PrivateCups::WriteConfiguration() {
  // The folders have to exist before the two files are written into conf.
  for (const QString& folder : {u"conf"_s, u"spool"_s, u"cache"_s, u"state"_s, u"log"_s}) {
    if (!QDir(dir_.path()).mkpath(folder)) return false;
  }
  // The filters run as the lp user and have to reach the spool inside the temporary folder.
  QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                         QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                         QFile::ExeOther);
  // The paths are filled in by a single call with several arguments, so a percent sign inside one
  // path is not taken for a placeholder.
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
  // The server listens only on the private socket. MaxLogSize 0 turns log rotation off, so
  // error_log stays one file for LogTail() to read.
  const QString daemon =
      uR"(Listen %1
LogLevel debug
MaxLogSize 0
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

// Checks what the machine lacks before starting anything, then waits until the scheduler answers.
// An empty result means it is ready; any other text is the reason it is not.
QString PrivateCups::Start() {
  if (!dir_.isValid()) return u"no temporary folder: "_s + dir_.errorString();
  if (geteuid() != 0) {
    return u"cupsd runs the cups-pdf backend only as root, and the tests do not run as root"_s;
  }
  if (!QFile::exists(QStringLiteral(ZABUKI_CUPSD))) return u"cupsd is not installed (cups)"_s;
  if (!WriteConfiguration()) return u"cannot write the configuration of cupsd"_s;

  cupsd_.setProgram(QStringLiteral(ZABUKI_CUPSD));
  // With -f the server stays in the foreground as the direct child, so the process id used by
  // Freeze(), Thaw() and Stop() is that of the server itself.
  cupsd_.setArguments(
      {u"-f"_s, u"-c"_s, Path(u"conf/cupsd.conf"_s), u"-s"_s, Path(u"conf/cups-files.conf"_s)});
  cupsd_.setProcessChannelMode(QProcess::MergedChannels);
  EndWithTheTest(cupsd_);
  cupsd_.start();
  if (!cupsd_.waitForStarted(5'000)) return u"cupsd does not start: "_s + cupsd_.errorString();

  const QDeadlineTimer deadline(kStartSeconds * 1000);
  while (!deadline.hasExpired()) {
    if (!Running()) {
      return u"cupsd ended at once: "_s + QString::fromLocal8Bit(cupsd_.readAll()) + LogTail();
    }
    QString answer;
    // The socket is looked for first, so lpstat is not started before there is something to ask.
    // The words of its answer are checked as well as its exit code.
    if (QFile::exists(SocketPath()) && Client(QStringLiteral(ZABUKI_LPSTAT), {u"-r"_s}, &answer) &&
        answer.contains(u"scheduler is running"_s)) {
      return {};
    }
    QThread::msleep(100);
  }
  return u"cupsd does not answer within %1 s: "_s.arg(kStartSeconds) + LogTail();
}

// True only for a normal end with exit code 0 within 30 s. The output is handed over in the
// failing case too, so the caller can show it; a null pointer means it is not wanted.
bool PrivateCups::Client(const QString& program, const QStringList& arguments, QString* output) {
  QProcess client;
  client.setProcessEnvironment(clientEnvironment_);
  client.setProcessChannelMode(QProcess::MergedChannels);
  client.start(program, arguments);
  const bool ok = client.waitForFinished(30'000) && client.exitStatus() == QProcess::NormalExit &&
                  client.exitCode() == 0;
  if (output != nullptr) *output = QString::fromLocal8Bit(client.readAll());
  return ok;
}

QString PrivateCups::LogTail(int lines) const {
  QFile log(Path(u"log/error_log"_s));
  if (!log.open(QIODevice::ReadOnly)) return {};
  QStringList all = QString::fromLocal8Bit(log.readAll()).split(u'\n');
  // With 10 lines and a limit of 3 this takes from index 7 on; a shorter log would give a negative
  // start, which qMax raises to 0. A final line break counts as one more, empty line. The leading
  // break lets callers append the result to a message.
  return u"\n"_s + all.mid(qMax<qsizetype>(0, all.size() - lines)).join(u'\n');
}

}  // namespace zabuki::test
