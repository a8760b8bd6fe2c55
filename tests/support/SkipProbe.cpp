// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// Not a test of its own: a program whose cases only skip, one for a reason the list allows and
// one for a missing tool, which SupportTest runs to see what becomes of each skip.

#include <gtest/gtest.h>

TEST(SkipProbe, ForARootCase) { GTEST_SKIP() << "only root can run this case"; }

TEST(SkipProbe, ForAMissingTool) { GTEST_SKIP() << "probe-tool is not installed"; }
