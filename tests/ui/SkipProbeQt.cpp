// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// Not a test of its own: a Qt Test program whose functions only skip, one for a reason the list
// allows and one for a missing tool, which tst_skips runs to see what becomes of each skip.

#include <QObject>
#include <QTest>

#include "tests/support/QtSkip.h"

class SkipProbe : public QObject {
  Q_OBJECT

private slots:
  void forARootCase() { ZABUKI_QSKIP("only root can run this case"); }
  void forAMissingTool() { ZABUKI_QSKIP("probe-tool is not installed"); }
};

QTEST_GUILESS_MAIN(SkipProbe)
#include "SkipProbeQt.moc"
