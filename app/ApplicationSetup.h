// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once

namespace zabuki::app {

// Once, after the QApplication exists: Qt's own texts in Japanese, the style that draws the
// design's colours on every platform, the design's font (or the IPA fonts of the same metrics in
// its place), the icon.
void PrepareApplication();

}  // namespace zabuki::app
