// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// The two buttons that hand something to the desktop: the help document and the system
// calculator. Neither waits for what it starts.

#include <QString>
#include <QStringList>
#include <string_view>

#include "ui/sheet/WindowParts.h"

namespace zabuki::ui::desktop {

inline constexpr std::u16string_view kHelpFileName = u"zabuki.wri";
inline constexpr std::u16string_view kNoHelpFile = u"zabuki.wriファイルがありません。";
inline constexpr std::u16string_view kHelpNotOpened =
    u"zabuki.wriを開けませんでした。この文書を開くプログラム（LibreOffice Writer "
    u"など）が必要です。\n";
inline constexpr std::u16string_view kHelpPageNotOpened =
    u"ヘルプのページを開けませんでした。ウェブブラウザーが必要です。\n";
inline constexpr std::u16string_view kHelpTitle = u"ヘルプ";
// The same help as a web page, beside the document, for a desktop with no program for it.
inline constexpr std::u16string_view kHelpPageName = u"zabuki.html";

inline constexpr std::u16string_view kNoCalculator = u"電卓のプログラムが見つかりません。";
inline constexpr std::u16string_view kCalculatorDidNotStart = u"電卓を起動できません：";
inline constexpr std::u16string_view kCalculatorTitle = u"上等な電卓";

// The folder of the executable, ending in exactly one separator.
QString ProgramFolder(const QString& executableFolder);

// zabuki.wri, or its web page where the desktop names no program for the document's types.
void OpenHelp(const WindowParts& parts, const QString& programFolder);
void StartSystemCalculator(const WindowParts& parts);

}  // namespace zabuki::ui::desktop
