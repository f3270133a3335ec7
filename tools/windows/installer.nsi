; installer.nsi: the Windows installer of both programs, built with Debian's
; nsis by tools/windows/release.sh:
;   makensis -DVERSION=<x.y.z> -DRELEASE=<release folder> -DOUTFILE=<setup.exe> installer.nsi
; It installs for the user who runs it, with no administrator: into
; %LOCALAPPDATA%\Programs\Virus Flood, with Start-menu entries in the user's
; own menu and an uninstaller listed under "Apps" (the user's Uninstall key).
; The uninstaller removes every file it installed; the saves in %APPDATA%
; stay unless "Remove my saves" is ticked. /S installs and uninstalls silently
; (a silent uninstall keeps the saves).

; A 64-bit installer, as the programs are: Wine and Windows without 32-bit support run it.
Target amd64-unicode
!include "MUI2.nsh"

!define PRODUCT "Virus Flood"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\VirusFlood"
!define MENU "$SMPROGRAMS\${PRODUCT}"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
SetCompressor /SOLID lzma
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "The Virus Flood developers"
VIAddVersionKey "LegalCopyright" "Copyright (c) 2026 the Virus Flood developers, MIT licence"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_LICENSE "${RELEASE}/licence.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\virusflood.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Play ${PRODUCT} now"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "${PRODUCT}" SectionProgram
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "${RELEASE}/virusflood.exe"
  File "${RELEASE}/enginetour.exe"
  File "${RELEASE}/readme.txt"
  File "${RELEASE}/licence.txt"
  SetOutPath "$INSTDIR\licences"
  File "${RELEASE}/licences/*.txt"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "${MENU}"
  CreateShortcut "${MENU}\${PRODUCT}.lnk" "$INSTDIR\virusflood.exe"
  CreateShortcut "${MENU}\${PRODUCT} engine tour.lnk" "$INSTDIR\enginetour.exe"
  CreateShortcut "${MENU}\Read me.lnk" "$INSTDIR\readme.txt"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Virus Flood developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\virusflood.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "un.${PRODUCT}" SectionUninstall
  SectionIn RO
  Delete "${MENU}\${PRODUCT}.lnk"
  Delete "${MENU}\${PRODUCT} engine tour.lnk"
  Delete "${MENU}\Read me.lnk"
  RMDir "${MENU}"
  Delete "$INSTDIR\virusflood.exe"
  Delete "$INSTDIR\enginetour.exe"
  Delete "$INSTDIR\readme.txt"
  Delete "$INSTDIR\licence.txt"
  RMDir /r "$INSTDIR\licences"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

; Not ticked unless the player asks: the saves outlive the programs.
Section /o "un.Remove my saves" SectionSaves
  RMDir /r "$APPDATA\virusflood"
  RMDir /r "$APPDATA\enginetour"
SectionEnd

!insertmacro MUI_UNFUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionUninstall} "The programs, their Start-menu entries and this uninstaller."
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionSaves} "The game's settings and the tour's saves in your application data folder."
!insertmacro MUI_UNFUNCTION_DESCRIPTION_END
