; SPDX-FileCopyrightText: 2026 The zabuki authors
; SPDX-License-Identifier: MIT

; The Windows installer, made by scripts/package-windows with Debian's makensis:
;   makensis -INPUTCHARSET UTF8 -DVERSION=… -DSTAGE=… -DICON=… -DFILES=… -DOUTFILE=… zabuki.nsi
; STAGE is the folder of the installed files; FILES names the two lists the script writes from
; it (FILES-install.nsh and FILES-uninstall.nsh), so that the uninstaller removes exactly what
; was installed and nothing the user put beside it.

Unicode true
; A 64-bit installer: the program is 64-bit, and a 32-bit installer would see the 32-bit
; Program Files and registry.
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
RequestExecutionLevel admin

!define APP_NAME "【ざぶきのすけ】"
!define PROG_ID "zabuki.Sheet"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\zabuki"
!define SHORTCUT "$SMPROGRAMS\${APP_NAME}.lnk"

Name "${APP_NAME} ${VERSION}"
BrandingText "${APP_NAME} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\zabuki"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"

!include "MUI2.nsh"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\zabuki.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Japanese"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=${LANG_JAPANESE} "ProductName" "${APP_NAME}"
VIAddVersionKey /LANG=${LANG_JAPANESE} "FileDescription" "${APP_NAME} セットアップ"
VIAddVersionKey /LANG=${LANG_JAPANESE} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_JAPANESE} "LegalCopyright" "The zabuki authors (MIT)"

; Tells the shell that a file type changed, so that Explorer shows the new icon and action.
!macro NotifyAssociations
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
!macroend

Section "zabuki"
  SetShellVarContext all
  !include "${FILES}-install.nsh"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\zabuki.exe" "" "$INSTDIR\zabuki.exe" 0

  ; Sheet files open in zabuki; a program that had them before gets them back on uninstall.
  ReadRegStr $0 HKLM "Software\Classes\.123" ""
  StrCmp $0 "${PROG_ID}" +3
  StrCmp $0 "" +2
  WriteRegStr HKLM "Software\Classes\.123" "zabuki.previous" $0
  WriteRegStr HKLM "Software\Classes\.123" "" "${PROG_ID}"
  WriteRegStr HKLM "Software\Classes\.123\OpenWithProgids" "${PROG_ID}" ""
  WriteRegStr HKLM "Software\Classes\${PROG_ID}" "" "${APP_NAME}のデータ"
  WriteRegStr HKLM "Software\Classes\${PROG_ID}\DefaultIcon" "" "$INSTDIR\zabuki.exe,0"
  WriteRegStr HKLM "Software\Classes\${PROG_ID}\shell\open\command" "" '"$INSTDIR\zabuki.exe" "%1"'

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${APP_NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The zabuki authors"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\zabuki.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  !insertmacro NotifyAssociations
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  !include "${FILES}-uninstall.nsh"
  Delete "$INSTDIR\uninstall.exe"
  ; Only an empty folder goes: whatever the user kept there stays.
  RMDir "$INSTDIR"
  Delete "${SHORTCUT}"

  ; The type goes back to the program that had it, or goes, unless another program took it since.
  DeleteRegValue HKLM "Software\Classes\.123\OpenWithProgids" "${PROG_ID}"
  DeleteRegKey /ifempty HKLM "Software\Classes\.123\OpenWithProgids"
  ReadRegStr $0 HKLM "Software\Classes\.123" ""
  StrCmp $0 "${PROG_ID}" 0 associationDone
  ReadRegStr $1 HKLM "Software\Classes\.123" "zabuki.previous"
  DeleteRegValue HKLM "Software\Classes\.123" "zabuki.previous"
  StrCmp $1 "" 0 +3
  DeleteRegValue HKLM "Software\Classes\.123" ""
  Goto +2
  WriteRegStr HKLM "Software\Classes\.123" "" $1
  DeleteRegKey /ifempty HKLM "Software\Classes\.123"
associationDone:
  DeleteRegKey HKLM "Software\Classes\${PROG_ID}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  !insertmacro NotifyAssociations
SectionEnd
