# SPDX-License-Identifier: AGPL-3.0-or-later
# The Windows setup program: one file for both architectures that installs
# the edition matching the system, places the driver files, calls Kestrum's
# InstallPrinter and reports its result. /S installs or uninstalls silently.
# tools/make-windows-setup passes every input; none is optional.
#   makensis -DEDITION32=dir -DEDITION64=dir -DPPD=file -DOUTFILE=file scrivanto.nsi
# Each edition folder holds Scrivanto.exe, Kestrum.dll, Tavrolmonnt.dll, the
# Ghostscript DLL and its "fonts", "lib" and "Resource" folders.
Unicode true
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

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  ${If} ${RunningX64}
    StrCpy $INSTDIR "$PROGRAMFILES64\Tavrol\Scrivanto"
    SetRegView 64
  ${EndIf}
FunctionEnd

Function un.onInit
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
FunctionEnd

; Copies one of the system's PostScript driver files into DriverFiles: from
; the installed driver, else from the driver store; aborts when neither has it.
; $0 = file name, $1 = driver folder name (W32X86 or x64), $2 = store folder (i386 or amd64)
Function CopySystemDriverFile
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
    MessageBox MB_ICONSTOP|MB_OK "The Windows PostScript driver file $0 was not found on this system." /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
FunctionEnd

!macro SystemDriverFile NAME
  StrCpy $0 "${NAME}"
  Call CopySystemDriverFile
!macroend

; The Windows PostScript driver's files are the system's own and not shipped.
!macro SystemDriverFiles DRIVERDIR STOREDIR
  StrCpy $1 "${DRIVERDIR}"
  StrCpy $2 "${STOREDIR}"
  !insertmacro SystemDriverFile "PSCRIPT5.DLL"
  !insertmacro SystemDriverFile "PS5UI.DLL"
  !insertmacro SystemDriverFile "PSCRIPT.HLP"
  !insertmacro SystemDriverFile "PSCRIPT.NTF"
  !insertmacro SystemDriverFile "PSCRPTFE.NTF"
!macroend

; The files of one edition; the 64-bit one also carries the 32-bit monitor
; for 32-bit spoolers it never meets, so only the matching monitor goes in.
!macro EditionFiles EDITION MONITORDIR
  SetOutPath "$INSTDIR"
  File "${EDITION}\Scrivanto.exe"
  File "${EDITION}\Kestrum.dll"
  File "${EDITION}\gsdll*.dll"
  File /r "${EDITION}\fonts"
  File /r "${EDITION}\lib"
  File /r "${EDITION}\Resource"
  SetOutPath "$INSTDIR\${MONITORDIR}"
  File "${EDITION}\Tavrolmonnt.dll"
!macroend

Section "Scrivanto"
  ${If} ${RunningX64}
    !insertmacro EditionFiles "${EDITION64}" "DriverFiles\x64"
  ${Else}
    !insertmacro EditionFiles "${EDITION32}" "DriverFiles"
  ${EndIf}
  SetOutPath "$INSTDIR\DriverFiles"
  File "/oname=ScrivantoPRN.PPD" "${PPD}"
  ${If} ${RunningX64}
    !insertmacro SystemDriverFiles "x64" "amd64"
  ${Else}
    !insertmacro SystemDriverFiles "W32X86" "i386"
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
  RMDir /r "$INSTDIR\DriverFiles"
  RMDir /r "$INSTDIR\fonts"
  RMDir /r "$INSTDIR\lib"
  RMDir /r "$INSTDIR\Resource"
  Delete "$INSTDIR\Scrivanto.exe"
  Delete "$INSTDIR\Kestrum.dll"
  Delete "$INSTDIR\gsdll*.dll"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
