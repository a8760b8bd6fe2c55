// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// A CUPS server of a test's own: cupsd with its configuration, spool and logs in a temporary
// folder, listening only on a local socket there. It runs as long as this object lives. Its
// queues may print into files.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/types.h>

#include <atomic>
#include <thread>

namespace zabuki::test {

class PrivateCups {
public:
  PrivateCups();
  ~PrivateCups();
  PrivateCups(const PrivateCups&) = delete;
  PrivateCups& operator=(const PrivateCups&) = delete;

  // The socket clients reach the server at (set CUPS_SERVER to it), whether it runs or not.
  QString SocketPath() const { return dir_.filePath(QStringLiteral("cups.sock")); }

  // Starts cupsd and waits until it answers. Empty when it runs; otherwise why it does not.
  // The printers it held before a Stop() are there again.
  QString Start();
  bool Running() const { return cupsd_.state() == QProcess::Running; }
  // Ends cupsd, so that nothing answers at the socket.
  void Stop();
  // Freezes cupsd where it stands (SIGSTOP) and lets it go on (SIGCONT): while frozen, it takes
  // connections and answers none.
  bool Freeze();
  bool Thaw();
  qint64 ProcessId() const { return cupsd_.processId(); }

  // A path inside the server's folder, where a queue may print to a file ("file://" + path):
  // the server reaches it, and it goes with the server.
  QString Path(const QString& name) const { return dir_.filePath(name); }

  // Runs a CUPS client program (lpadmin, lpstat, ...) against this server; false and the
  // program's output in *output when it fails.
  bool Client(const QString& program, const QStringList& arguments, QString* output = nullptr);

  // The last lines of the server's error log, for a failure message.
  QString LogTail(int lines = 30) const;

private:
  bool WriteConfiguration();

  QTemporaryDir dir_;
  QProcess cupsd_;
  QProcessEnvironment clientEnvironment_;
};

// A door to a server for the program under test: a socket of its own that passes every byte on
// to the server's socket and back, and that freezes the server (SIGSTOP) as the first request
// comes after the server has been asked an IPP operation: the server then holds the program's
// request and answers nothing.
class FreezingDoor {
public:
  FreezingDoor(const QString& serverSocket, pid_t server, int freezeAfterOperation);
  ~FreezingDoor();
  FreezingDoor(const FreezingDoor&) = delete;
  FreezingDoor& operator=(const FreezingDoor&) = delete;

  // Empty when the door is open; otherwise why not.
  QString Error() const { return error_; }
  QString SocketPath() const { return dir_.filePath(QStringLiteral("door.sock")); }
  bool Froze() const { return froze_; }

private:
  void Pass();

  QTemporaryDir dir_;
  QString serverSocket_;
  pid_t server_;
  int freezeAfter_;
  int listener_ = -1;
  QString error_;
  std::atomic<bool> stop_ = false;
  std::atomic<bool> froze_ = false;
  std::thread thread_;
};

// A driverless (IPP Everywhere) printer of the test's own: ippeveprinter on a loopback port,
// taking PDF documents and keeping each one in its folder. It registers itself over D-Bus, so it
// gets a bus of its own for that.
class DriverlessPrinter {
public:
  DriverlessPrinter() = default;
  ~DriverlessPrinter();
  DriverlessPrinter(const DriverlessPrinter&) = delete;
  DriverlessPrinter& operator=(const DriverlessPrinter&) = delete;

  // Starts it and waits until it takes connections. Empty when it runs; otherwise why not.
  QString Start();
  QString Uri() const;
  // The documents it has been sent, oldest first.
  QStringList Documents() const;

private:
  QTemporaryDir dir_;
  QProcess bus_;
  QProcess printer_;
  int port_ = 0;
};

}  // namespace zabuki::test
