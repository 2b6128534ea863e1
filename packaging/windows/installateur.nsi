; The Windows installer: per user, without administrator rights, under
; %LOCALAPPDATA%\Programs\TEKVOR Atelix Pro. Installing a newer version over an older one only
; replaces the program's files: the shop's data lives elsewhere (%LOCALAPPDATA%\com.tekvor.atelix
; for the window's data, %LOCALAPPDATA%\TEKVOR for the team server's state) and is kept.
; Uninstalling keeps it too, unless the user ticks the box that says so.
; Built by CMake (target "installateur"):
;   makensis -DVERSION=x.y.z -DEXE=<stripped exe> -DICONE=<ico> -DSORTIE=<setup.exe> installateur.nsi
Unicode true
Target amd64-unicode
RequestExecutionLevel user
SetCompressor /SOLID lzma

!define NOM "TEKVOR Atelix Pro"
!define CLE_DESINSTALLATION "Software\Microsoft\Windows\CurrentVersion\Uninstall\TEKVOR Atelix Pro"

Name "${NOM}"
OutFile "${SORTIE}"
InstallDir "$LOCALAPPDATA\Programs\${NOM}"
InstallDirRegKey HKCU "${CLE_DESINSTALLATION}" "InstallLocation"
Icon "${ICONE}"
UninstallIcon "${ICONE}"
BrandingText "${NOM} ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1036 "ProductName" "${NOM}"
VIAddVersionKey /LANG=1036 "FileDescription" "Installation de ${NOM}"
VIAddVersionKey /LANG=1036 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "CompanyName" "TEKVOR"
VIAddVersionKey /LANG=1036 "LegalCopyright" "© TEKVOR"

!include "MUI2.nsh"
!define MUI_ICON "${ICONE}"
!define MUI_UNICON "${ICONE}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\tekvor_atelix.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Ouvrir ${NOM}"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!define MUI_COMPONENTSPAGE_TEXT_TOP "Vos données (fiches, comptes, réglages) sont conservées, sauf si vous cochez la case ci-dessous. Les documents enregistrés dans Documents\${NOM} ne sont jamais supprimés."
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "French"

Section "${NOM}" SectionProgramme
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "/oname=tekvor_atelix.exe" "${EXE}"
  File "/oname=tekvor_atelix.ico" "${ICONE}"
  WriteUninstaller "$INSTDIR\desinstaller.exe"

  CreateShortcut "$SMPROGRAMS\${NOM}.lnk" "$INSTDIR\tekvor_atelix.exe" "" "$INSTDIR\tekvor_atelix.ico" 0
  CreateShortcut "$DESKTOP\${NOM}.lnk" "$INSTDIR\tekvor_atelix.exe" "" "$INSTDIR\tekvor_atelix.ico" 0

  WriteRegStr HKCU "${CLE_DESINSTALLATION}" "DisplayName" "${NOM}"
  WriteRegStr HKCU "${CLE_DESINSTALLATION}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${CLE_DESINSTALLATION}" "Publisher" "TEKVOR"
  WriteRegStr HKCU "${CLE_DESINSTALLATION}" "DisplayIcon" "$INSTDIR\tekvor_atelix.exe,0"
  WriteRegStr HKCU "${CLE_DESINSTALLATION}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${CLE_DESINSTALLATION}" "UninstallString" '"$INSTDIR\desinstaller.exe"'
  WriteRegStr HKCU "${CLE_DESINSTALLATION}" "QuietUninstallString" '"$INSTDIR\desinstaller.exe" /S'
  WriteRegDWORD HKCU "${CLE_DESINSTALLATION}" "NoModify" 1
  WriteRegDWORD HKCU "${CLE_DESINSTALLATION}" "NoRepair" 1
SectionEnd

Section "un.${NOM}" SectionDesinstallation
  SectionIn RO
  Delete "$SMPROGRAMS\${NOM}.lnk"
  Delete "$DESKTOP\${NOM}.lnk"
  Delete "$INSTDIR\tekvor_atelix.exe"
  Delete "$INSTDIR\tekvor_atelix.ico"
  Delete "$INSTDIR\desinstaller.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${CLE_DESINSTALLATION}"
SectionEnd

; Unticked unless the user ticks it (and never in a silent uninstall).
Section /o "un.Supprimer aussi toutes les données de l'atelier (irréversible)" SectionDonnees
  RMDir /r "$LOCALAPPDATA\com.tekvor.atelix"
  RMDir /r "$LOCALAPPDATA\TEKVOR"
SectionEnd
