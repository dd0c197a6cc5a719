; The Windows installer, porssipeli-VERSION-win64-setup.exe (makensis, from packaging/windows's
; CMake rules): for the user alone, no administrator, into %LOCALAPPDATA%\Programs\porssipeli,
; with Start-menu entries and an entry in Apps. A newer installer over an installed one replaces
; it in the same folder. Its pages speak Finnish or English, by the Windows UI language.
;   makensis -DVERSION= -DSTAGE=<the zip's files> -DICON= -DOUT= porssipeli.nsi
Unicode true
Target amd64-unicode
RequestExecutionLevel user
SetCompressor /SOLID lzma
; The same sources give the same installer: no file times stored.
SetDateSave off
ManifestDPIAware true

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\porssipeli"
!define STATE_FOLDER "$LOCALAPPDATA\porssipeli"

Name "porssipeli"
OutFile "${OUT}"
InstallDir "$LOCALAPPDATA\Programs\porssipeli"
; An installed version's folder is the one an upgrade installs into.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "porssipeli ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "porssipeli"
VIAddVersionKey /LANG=0 "FileDescription" "porssipeli installer"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "the porssipeli developers; Expat licence"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\porssipeli.exe"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES
; The first is the one for every other UI language.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Finnish"

LangString ShortcutGame ${LANG_ENGLISH} "porssipeli"
LangString ShortcutGame ${LANG_FINNISH} "porssipeli"
LangString ShortcutContinue ${LANG_ENGLISH} "porssipeli - continue the game"
LangString ShortcutContinue ${LANG_FINNISH} "porssipeli - jatka peliä"
LangString ShortcutGames ${LANG_ENGLISH} "porssipeli - past games"
LangString ShortcutGames ${LANG_FINNISH} "porssipeli - tallennetut pelit"
LangString Running ${LANG_ENGLISH} "porssipeli is running. Close the game, then choose Retry."
LangString Running ${LANG_FINNISH} "porssipeli on käynnissä. Sulje peli ja valitse Yritä uudelleen."
LangString StateSection ${LANG_ENGLISH} "Saved games and settings (${STATE_FOLDER})"
LangString StateSection ${LANG_FINNISH} "Tallennetut pelit ja asetukset (${STATE_FOLDER})"
LangString StateText ${LANG_ENGLISH} "Tick to remove the saved games too. Screenshots in Pictures always stay."
LangString StateText ${LANG_FINNISH} "Rasti poistaa myös tallennetut pelit. Kuvat-kansion kuvakaappaukset jäävät aina."

; Waits while either program of the folder runs: a running program's file cannot be opened for
; writing. Under /S it does not wait: the run ends with exit status 2.
!macro TryOpen file
  ${If} ${FileExists} "${file}"
    ClearErrors
    FileOpen $0 "${file}" a
    ${If} ${Errors}
      StrCpy $1 running
    ${Else}
      FileClose $0
    ${EndIf}
  ${EndIf}
!macroend
!macro WaitForGame un
Function ${un}WaitForGame
  retry:
  StrCpy $1 ""
  !insertmacro TryOpen "$INSTDIR\porssipeli.exe"
  !insertmacro TryOpen "$INSTDIR\porssipeli-cli.exe"
  ${If} $1 == running
    ${IfNot} ${Silent}
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(Running)" IDRETRY retry
    ${EndIf}
    SetErrorLevel 2
    Quit
  ${EndIf}
FunctionEnd
!macroend
!insertmacro WaitForGame ""
!insertmacro WaitForGame "un."

Section "porssipeli" SectionGame
  SectionIn RO
  Call WaitForGame
  SetOutPath "$INSTDIR"
  File "${STAGE}\porssipeli.exe"
  File "${STAGE}\porssipeli-cli.exe"
  File "${STAGE}\README.txt"
  File "${STAGE}\LICENSE.txt"
  File "${STAGE}\NOTICES.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; An older version's entries go first: the shortcuts' names follow the install's language.
  RMDir /r "$SMPROGRAMS\porssipeli"
  CreateDirectory "$SMPROGRAMS\porssipeli"
  CreateShortcut "$SMPROGRAMS\porssipeli\$(ShortcutGame).lnk" "$INSTDIR\porssipeli.exe" "" \
    "$INSTDIR\porssipeli.exe" 0
  ; Continue, the window's way: with no saved game it begins a new one and says so.
  CreateShortcut "$SMPROGRAMS\porssipeli\$(ShortcutContinue).lnk" "$INSTDIR\porssipeli.exe" \
    "--continue --window" "$INSTDIR\porssipeli.exe" 0
  CreateShortcut "$SMPROGRAMS\porssipeli\$(ShortcutGames).lnk" "$INSTDIR\porssipeli.exe" \
    "--games --window" "$INSTDIR\porssipeli.exe" 0
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "porssipeli"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "the porssipeli developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\porssipeli.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "un.porssipeli" UnSectionGame
  SectionIn RO
  Call un.WaitForGame
  Delete "$SMPROGRAMS\porssipeli\$(ShortcutGame).lnk"
  Delete "$SMPROGRAMS\porssipeli\$(ShortcutContinue).lnk"
  Delete "$SMPROGRAMS\porssipeli\$(ShortcutGames).lnk"
  RMDir /r "$SMPROGRAMS\porssipeli"
  Delete "$INSTDIR\porssipeli.exe"
  Delete "$INSTDIR\porssipeli-cli.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\NOTICES.txt"
  Delete "$INSTDIR\uninstall.exe"
  ; Only an empty folder goes: nothing the installer did not put there is removed.
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

; Off by default: the saved games stay unless ticked. Pictures is never touched.
Section /o "un.$(StateSection)" UnSectionState
  RMDir /r "${STATE_FOLDER}"
SectionEnd

!insertmacro MUI_UNFUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${UnSectionState} "$(StateText)"
!insertmacro MUI_UNFUNCTION_DESCRIPTION_END
