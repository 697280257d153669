# SPDX-License-Identifier: AGPL-3.0-or-later
# The Windows setup program: installs the edition that matches the system,
# places the driver files, calls Kestrum's InstallPrinter and reports its
# result. /S installs or uninstalls silently. tools/make-windows-setup passes
# every input:
#   makensis [-DEDITION32=dir] [-DEDITION64=dir] -DPPD=file -DOUTFILE=file scrivanto.nsi
# Each edition folder holds Scrivanto.exe, Kestrum.dll, Tavrolmonnt.dll, the
# Ghostscript DLL and, where given, its "fonts", "lib" and "Resource" folders.
# The product's setup holds both editions and is a 32-bit program, so it runs
# on either system. One with only the 64-bit edition is a 64-bit program: it
# runs where the system cannot run 32-bit programs (64-bit Wine on such a
# kernel), and nowhere it could not install anyway.
!ifndef EDITION32 & EDITION64
  !error "EDITION32 or EDITION64 must name an edition folder"
!endif
!ifdef EDITION32
  Unicode true
  ; The setup loads Kestrum.dll, so it carries the build of its own
  ; architecture; either build installs for the system it runs on.
  !define SETUP_KESTRUM "${EDITION32}\Kestrum.dll"
!else
  Target amd64-unicode
  !define SETUP_KESTRUM "${EDITION64}\Kestrum.dll"
  ; A 64-bit setup knows at compile time that it runs on 64-bit Windows,
  ; which leaves the other branch of each such test without a jump to it.
  !pragma warning disable 6012
!endif
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!include "LogicLib.nsh"
!include "x64.nsh"
!include "FileFunc.nsh"

Name "Scrivanto"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\Tavrol\Scrivanto"
ShowInstDetails show
ShowUninstDetails show

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Scrivanto"

; The files of Windows' PostScript driver that Kestrum registers, each given
; to the macro MACRO.
!macro ForEachDriverFile MACRO
  !insertmacro ${MACRO} "PSCRIPT5.DLL"
  !insertmacro ${MACRO} "PS5UI.DLL"
  !insertmacro ${MACRO} "PSCRIPT.HLP"
  !insertmacro ${MACRO} "PSCRIPT.NTF"
  !insertmacro ${MACRO} "PSCRPTFE.NTF"
!macroend

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; 1 under Wine, whose PostScript driver differs from Windows' in its files.
Var UnderWine

; Wine's ntdll exports wine_get_version; no ntdll of Windows does.
!macro DetectWine PREFIX
  Function ${PREFIX}DetectWine
    System::Call 'kernel32::GetModuleHandle(t "ntdll.dll") p .r0'
    System::Call 'kernel32::GetProcAddress(p r0, m "wine_get_version") p .r0'
    StrCpy $UnderWine 0
    ${If} $0 P<> 0
      StrCpy $UnderWine 1
    ${EndIf}
  FunctionEnd
!macroend
!insertmacro DetectWine ""
!insertmacro DetectWine "un."

Function .onInit
  Call DetectWine
  ${If} ${RunningX64}
    !ifndef EDITION64
      MessageBox MB_ICONSTOP|MB_OK "This setup holds only the 32-bit edition of Scrivanto, which 64-bit Windows cannot use." /SD IDOK
      SetErrorLevel 2
      Quit
    !endif
    ; The 64-bit edition belongs in the 64-bit program folder, unless /D chose one.
    ${If} $INSTDIR == "$PROGRAMFILES\Tavrol\Scrivanto"
      StrCpy $INSTDIR "$PROGRAMFILES64\Tavrol\Scrivanto"
    ${EndIf}
    SetRegView 64
  ${EndIf}
FunctionEnd

Function un.onInit
  Call un.DetectWine
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
FunctionEnd

; The spooler's driver folder of this system's architecture, for $SYSDIR
; without file-system redirection.
!macro DriverFolderName OUTVAR
  ${If} ${RunningX64}
    StrCpy ${OUTVAR} "x64"
  ${Else}
    StrCpy ${OUTVAR} "W32X86"
  ${EndIf}
!macroend

; Every file and folder the setup places in $INSTDIR, removed; the folder
; itself goes when nothing else is left in it, and so does the vendor folder
; "Tavrol" above it.
!macro RemoveInstalledFiles
  RMDir /r "$INSTDIR\DriverFiles"
  RMDir /r "$INSTDIR\fonts"
  RMDir /r "$INSTDIR\lib"
  RMDir /r "$INSTDIR\Resource"
  Delete "$INSTDIR\Scrivanto.exe"
  Delete "$INSTDIR\Kestrum.dll"
  Delete "$INSTDIR\gsdll*.dll"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  ${GetParent} "$INSTDIR" $R0
  ${GetFileName} "$R0" $R1
  ${If} $R1 == "Tavrol"
    RMDir "$R0"
  ${EndIf}
!macroend

; Stops before anything is placed when the printer is already installed:
; Kestrum does not install over an installation.
Function StopWhenInstalled
  InitPluginsDir
  SetOutPath "$PLUGINSDIR"
  File "${SETUP_KESTRUM}"
  System::Call '"$PLUGINSDIR\Kestrum.dll"::IsInstalled(p $HWNDPARENT, i 0, i 0) i .r0 ? u'
  ${If} $0 == 0
    MessageBox MB_ICONSTOP|MB_OK "Scrivanto is already installed; uninstall it first." /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
FunctionEnd

; Stops the setup for a driver file the system does not have, taking back the
; files placed so far: nothing else has been changed yet.
; $0 = the missing file
Function StopWithoutDriverFile
  MessageBox MB_ICONSTOP|MB_OK "The PostScript driver file $0 was not found on this system." /SD IDOK
  SetOutPath "$TEMP"
  !insertmacro RemoveInstalledFiles
  SetErrorLevel 2
  Quit
FunctionEnd

; Copies one of Windows' PostScript driver files into DriverFiles: from the
; installed driver, else from the driver store.
; $0 = file name, $1 = driver folder name (W32X86 or x64), $2 = store folder (i386 or amd64)
Function CopyWindowsDriverFile
  ${DisableX64FSRedirection}
  ${If} ${FileExists} "$SYSDIR\spool\drivers\$1\3\$0"
    CopyFiles /SILENT "$SYSDIR\spool\drivers\$1\3\$0" "$INSTDIR\DriverFiles\$0"
  ${Else}
    FindFirst $3 $4 "$WINDIR\System32\DriverStore\FileRepository\ntprint.inf_*"
    ${DoWhile} $4 != ""
      ${If} ${FileExists} "$WINDIR\System32\DriverStore\FileRepository\$4\$2\$0"
        CopyFiles /SILENT "$WINDIR\System32\DriverStore\FileRepository\$4\$2\$0" "$INSTDIR\DriverFiles\$0"
        ${Break}
      ${EndIf}
      FindNext $3 $4
    ${Loop}
    FindClose $3
  ${EndIf}
  ${EnableX64FSRedirection}
  ${IfNot} ${FileExists} "$INSTDIR\DriverFiles\$0"
    Call StopWithoutDriverFile
  ${EndIf}
FunctionEnd

!macro CopyWindowsDriverFileNamed NAME
  StrCpy $0 "${NAME}"
  Call CopyWindowsDriverFile
!macroend

; Windows' PostScript driver files are the system's own and not shipped.
Function CopyWindowsDriverFiles
  !insertmacro DriverFolderName $1
  ${If} ${RunningX64}
    StrCpy $2 "amd64"
  ${Else}
    StrCpy $2 "i386"
  ${EndIf}
  !insertmacro ForEachDriverFile CopyWindowsDriverFileNamed
FunctionEnd

!macro CreateMissingDriverFile NAME
  ${IfNot} ${FileExists} "$INSTDIR\DriverFiles\${NAME}"
    FileOpen $2 "$INSTDIR\DriverFiles\${NAME}" w
    FileClose $2
  ${EndIf}
!macroend

; Wine's PostScript driver is one module, "wineps.drv" in Wine's own driver
; folder: it renders and it answers DocumentProperties, so it takes the names
; of both modules of Windows' driver. Wine has no help or font-metric files;
; empty files take the names the driver registration lists for them.
Function CopyWineDriverFiles
  !insertmacro DriverFolderName $1
  StrCpy $0 "wineps.drv"
  ${DisableX64FSRedirection}
  StrCpy $2 "$SYSDIR\spool\drivers\$1\3\wineps.drv"
  ${If} ${FileExists} $2
    CopyFiles /SILENT $2 "$INSTDIR\DriverFiles\PSCRIPT5.DLL"
    CopyFiles /SILENT $2 "$INSTDIR\DriverFiles\PS5UI.DLL"
  ${EndIf}
  ${EnableX64FSRedirection}
  ${IfNot} ${FileExists} "$INSTDIR\DriverFiles\PS5UI.DLL"
    Call StopWithoutDriverFile
  ${EndIf}
  !insertmacro ForEachDriverFile CreateMissingDriverFile
FunctionEnd

!macro DeleteWineDriverFile NAME
  Delete /REBOOTOK "$SYSDIR\spool\drivers\$1\3\${NAME}"
!macroend

; Wine's spooler removes a driver but not its files, which under Wine are
; this setup's own: Wine has no files by these names. A module that a
; running application still holds goes when Wine next starts.
Function un.DeleteWineDriverFiles
  !insertmacro DriverFolderName $1
  ${DisableX64FSRedirection}
  !insertmacro ForEachDriverFile DeleteWineDriverFile
  !insertmacro DeleteWineDriverFile "ScrivantoPRN.PPD"
  ${EnableX64FSRedirection}
FunctionEnd

; Ghostscript's own folders, where the edition has them: the DLL carries
; them compiled in.
!macro GhostscriptFolder EDITION NAME
  !if /FileExists "${EDITION}\${NAME}\*"
    File /r "${EDITION}\${NAME}"
  !endif
!macroend

; The files of one edition, its monitor where Kestrum looks for the monitor
; of that system's spooler.
!macro EditionFiles EDITION MONITORDIR
  SetOutPath "$INSTDIR"
  File "${EDITION}\Scrivanto.exe"
  File "${SETUP_KESTRUM}"
  File "${EDITION}\gsdll*.dll"
  !insertmacro GhostscriptFolder "${EDITION}" fonts
  !insertmacro GhostscriptFolder "${EDITION}" lib
  !insertmacro GhostscriptFolder "${EDITION}" Resource
  SetOutPath "$INSTDIR\${MONITORDIR}"
  File "${EDITION}\Tavrolmonnt.dll"
!macroend

Section "Scrivanto"
  Call StopWhenInstalled
  ${If} ${RunningX64}
    !ifdef EDITION64
      !insertmacro EditionFiles "${EDITION64}" "DriverFiles\x64"
    !endif
  ${Else}
    !ifdef EDITION32
      !insertmacro EditionFiles "${EDITION32}" "DriverFiles"
    !endif
  ${EndIf}
  SetOutPath "$INSTDIR\DriverFiles"
  File "/oname=ScrivantoPRN.PPD" "${PPD}"
  ${If} $UnderWine == 1
    Call CopyWineDriverFiles
  ${Else}
    Call CopyWindowsDriverFiles
  ${EndIf}

  WriteUninstaller "$INSTDIR\Uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Scrivanto"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Tavrol"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "2.0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'

  ; Kestrum shows its own message for every failure; 0 means installed.
  System::Call '"$INSTDIR\Kestrum.dll"::InstallPrinter(p $HWNDPARENT, i 0, i 0) i .r0 ? u'
  ${If} $0 != 0
    DetailPrint "The printer could not be installed (Kestrum returned $0)."
    SetErrorLevel 1
    Abort "The printer could not be installed."
  ${EndIf}
  DetailPrint "The printer Scrivanto is installed."
SectionEnd

Section "Uninstall"
  System::Call '"$INSTDIR\Kestrum.dll"::RemovePrinter(p $HWNDPARENT, i 0, i 0) i .r0 ? u'
  ${If} $0 != 0
    DetailPrint "The printer could not be removed (Kestrum returned $0); the files stay."
    SetErrorLevel 1
    Abort "The printer could not be removed."
  ${EndIf}
  ${If} $UnderWine == 1
    Call un.DeleteWineDriverFiles
  ${EndIf}
  SetOutPath "$TEMP"
  !insertmacro RemoveInstalledFiles
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
