; The Windows setup program. It copies snowlark.scr into the system folder,
; where the Screen Saver Settings list savers; makes Snowlark the current
; user's screen saver (an option, on by default and with /S); registers an
; uninstaller in Apps & features; and offers to open the Screen Saver Settings
; at the end, after showing the licence. Its pages are in English or Japanese by the system's language.
; The uninstaller removes what was installed, puts back the screen saver that
; was chosen before (or none) when Snowlark is still the chosen one, and keeps
; the user's Snowlark settings unless asked to remove them.
;
; makensis -INPUTCHARSET UTF8 -DVERSION=1.01 -DSCR=snowlark.scr -DICON=icon.ico
;          -DLICENSE=LICENSE -DOUTFILE=snowlark-1.01-setup.exe snowlark.nsi

Unicode true
Target amd64-unicode
RequestExecutionLevel admin
ManifestDPIAware true
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "LogicLib.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Snowlark"
!define DESKTOP_KEY "Control Panel\Desktop"
!define SAVER_PATH "$SYSDIR\snowlark.scr"
; Under HKEY_USERS: where the saver keeps its settings.
!define SETTINGS_PARENT ".DEFAULT\ScreenSaver"
!define SETTINGS_KEY "${SETTINGS_PARENT}\Snowlark"
!define SPI_SETSCREENSAVEACTIVE 17
!define SPIF_SENDCHANGE 2

Name "Snowlark"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Snowlark"
BrandingText "Snowlark ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "$(OpenSettingsText)"
!define MUI_FINISHPAGE_RUN_FUNCTION OpenScreenSaverSettings

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one shown where the system's is neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"

; Every text of the setup program, in both languages.
LangString SaverSection ${LANG_ENGLISH} "Snowlark screen saver"
LangString SaverSection ${LANG_JAPANESE} "Snowlark スクリーンセーバー"
LangString ActiveSection ${LANG_ENGLISH} "Use Snowlark as my screen saver"
LangString ActiveSection ${LANG_JAPANESE} "Snowlark をスクリーンセーバーに設定する"
LangString SettingsSection ${LANG_ENGLISH} "Also remove my Snowlark settings"
LangString SettingsSection ${LANG_JAPANESE} "Snowlark の設定も削除する"
LangString OpenSettingsText ${LANG_ENGLISH} "Open the Screen Saver Settings"
LangString OpenSettingsText ${LANG_JAPANESE} "スクリーンセーバーの設定を開く"

; Tells the running session that the screen saver changed.
!macro NotifyScreenSaver ACTIVE
  System::Call 'user32::SystemParametersInfoW(i ${SPI_SETSCREENSAVEACTIVE}, i ${ACTIVE}, p 0, i ${SPIF_SENDCHANGE})'
!macroend

Section "$(SaverSection)" SecSaver
  SectionIn RO
  SetOutPath "$SYSDIR"
  File "/oname=snowlark.scr" "${SCR}"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Snowlark"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Snowlark developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "${SAVER_PATH},0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  SectionGetSize ${SecSaver} $0
  IntOp $0 $0 + 64 ; the uninstaller, in KiB
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "$(ActiveSection)" SecActive
  ; The saver chosen before is kept for the uninstaller, once: a second
  ; install over the first keeps the first one's record.
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${If} $0 != "${SAVER_PATH}"
    DeleteRegValue HKLM "${UNINSTALL_KEY}" "PreviousScreenSaver"
    DeleteRegValue HKLM "${UNINSTALL_KEY}" "PreviousScreenSaveActive"
    ClearErrors
    ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
    ${IfNot} ${Errors}
      WriteRegStr HKLM "${UNINSTALL_KEY}" "PreviousScreenSaver" $0
    ${EndIf}
    ClearErrors
    ReadRegStr $0 HKCU "${DESKTOP_KEY}" "ScreenSaveActive"
    ${IfNot} ${Errors}
      WriteRegStr HKLM "${UNINSTALL_KEY}" "PreviousScreenSaveActive" $0
    ${EndIf}
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "ScreenSaverChosen" 1
  ${EndIf}
  WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "${SAVER_PATH}"
  WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" "1"
  !insertmacro NotifyScreenSaver 1
SectionEnd

Function OpenScreenSaverSettings
  Exec '"$SYSDIR\control.exe" desk.cpl,,@screensaver'
FunctionEnd

Section "un.$(SaverSection)" UnSecSaver
  SectionIn RO
  ; Only while Snowlark is still the chosen saver: one chosen since is the
  ; user's.
  ReadRegDWORD $0 HKLM "${UNINSTALL_KEY}" "ScreenSaverChosen"
  ReadRegStr $1 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${If} $0 == 1
  ${AndIf} $1 == "${SAVER_PATH}"
    ClearErrors
    ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "PreviousScreenSaver"
    ${If} ${Errors}
      DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
    ${Else}
      WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" $1
    ${EndIf}
    ClearErrors
    ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "PreviousScreenSaveActive"
    ${If} ${Errors}
      DeleteRegValue HKCU "${DESKTOP_KEY}" "ScreenSaveActive"
      StrCpy $1 0
    ${Else}
      WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" $1
    ${EndIf}
    !insertmacro NotifyScreenSaver $1
  ${EndIf}
  Delete /REBOOTOK "${SAVER_PATH}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd

Section /o "un.$(SettingsSection)" UnSecSettings
  DeleteRegKey HKU "${SETTINGS_KEY}"
  DeleteRegKey /ifempty HKU "${SETTINGS_PARENT}"
SectionEnd
