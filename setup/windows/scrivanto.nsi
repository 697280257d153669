# SPDX-License-Identifier: AGPL-3.0-or-later
# The Windows setup program: installs the edition that matches the system,
# places the driver files, calls Kestrum's InstallPrinter and reports its
# result. /S installs or uninstalls silently. tools/make-windows-setup passes
# every input:
#   makensis [-DEDITION32=dir] [-DEDITION64=dir] -DPPD=file -DOUTFILE=file scrivanto.nsi
# Each edition folder holds Scrivanto.exe, Kestrum.dll, Tavrolmonnt.dll, the
# Ghostscript DLL and, where given, its "fonts", "lib" and "Resource" folders
# with ghostscript-files.nsh, the list of what they hold.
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
!include "TextFunc.nsh"
!include "StrFunc.nsh"
${StrStr}
${UnStrStr}

Name "Scrivanto"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\Tavrol\Scrivanto"
ShowInstDetails show
; Otherwise a silent setup told /D=C:\ installs in the default folder instead
; without a word; CheckInstallFolder refuses a drive's root itself.
AllowRootDirInstall true
ShowUninstDetails show

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Scrivanto"
; Every file and folder the setup created in the install folder, one a line,
; "F name" or "D name" relative to it: the uninstaller removes these and
; nothing else of what the folder holds.
!define INSTALLED_LIST "Scrivanto-installed.txt"
; Each file's line ends in a tab and the file's identity ("F name<tab>id"),
; recorded once the setup has placed everything: the uninstaller removes only
; the very file the setup placed. The list is rewritten through this file.
!define INSTALLED_LIST_NEXT "Scrivanto-installed.new"
; What a setup or uninstaller did and why it stopped, appended to by each run
; and, in a silent run, by Kestrum in place of its message boxes. It is
; UTF-16 (little-endian, with its byte-order mark), so that install paths in
; any script read back as they are; a log of another form, from an earlier
; setup, is set aside as SETUP_LOG_ASIDE rather than mixed with it.
!define SETUP_LOG "$TEMP\Scrivanto-setup.log"
!define SETUP_LOG_ASIDE "$TEMP\Scrivanto-setup.old.log"
; Program Files' protection for the install folder: administrators and the
; system may change it, users may read and run what it holds, and nothing is
; inherited from the folder above (users may create folders in a drive's
; root and change what they hold). The owner's implicit right to change the
; permissions is cut to reading too (S-1-3-4, the owner's rights): the
; folder may be one a user created before.
!define INSTALL_FOLDER_SDDL "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)(A;OICI;0x1200a9;;;S-1-3-4)"
; SetFileSecurity's DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION.
!define PROTECTED_DACL_INFORMATION 0x80000004
; The exit code of an uninstaller that removed the printer but had to leave
; files that were in use.
!define EXIT_FILES_LEFT 3

; The files of Windows' PostScript driver that Kestrum registers, each given
; to the macro MACRO.
!macro ForEachDriverFile MACRO
  !insertmacro ${MACRO} "PSCRIPT5.DLL"
  !insertmacro ${MACRO} "PS5UI.DLL"
  !insertmacro ${MACRO} "PSCRIPT.HLP"
  !insertmacro ${MACRO} "PSCRIPT.NTF"
  !insertmacro ${MACRO} "PSCRPTFE.NTF"
!macroend

Page directory "" "" LeaveDirectoryPage
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; 1 under Wine, whose PostScript driver differs from Windows' in its files.
Var UnderWine
; The open list of what this setup created.
Var InstalledList
; 1 while a setup may take back listed files without a recorded identity:
; the ones it placed itself in this run, before it recorded them.
Var TrustUnrecorded
; How many of our files RemoveInstalledFiles had to leave (in use).
Var FilesLeft
; The DACL (SDDL) an install folder that was there before had before the setup
; protected it, for a setup that stops to give back; "" for a folder it made.
Var FormerFolderDacl

; One line in the setup's log and in the details.
!macro Report TEXT
  DetailPrint "${TEXT}"
  Push $R9
  Push $R8
  FileOpen $R9 "${SETUP_LOG}" a
  FileSeek $R9 0 END $R8
  ${If} $R8 == 0
    FileWriteWord $R9 0xFEFF
  ${EndIf}
  FileWriteUTF16LE $R9 "${TEXT}$\r$\n"
  FileClose $R9
  Pop $R8
  Pop $R9
!macroend

; A folder of ours that is a junction or symbolic link: what the setup placed
; in it, or the protection it gave it, would go to wherever it leads.
!macro ReportLinkRefused FOLDER
  !insertmacro Report "${FOLDER} is a junction or symbolic link; nothing is installed."
  MessageBox MB_ICONSTOP|MB_OK "${FOLDER} is a junction or symbolic link. Choose another folder." /SD IDOK
!macroend

; A folder of ours that cannot take Program Files' protection; $3 = the
; system's error code.
!macro ReportUnprotected FOLDER
  !insertmacro Report "${FOLDER} cannot be protected against changes by users (error $3); nothing is installed."
  MessageBox MB_ICONSTOP|MB_OK "${FOLDER} cannot be protected against changes by users (error $3). Choose a folder on another drive." /SD IDOK
!macroend

!macro SetAsideOtherLog PREFIX
  Function ${PREFIX}SetAsideOtherLog
    ClearErrors
    FileOpen $0 "${SETUP_LOG}" r
    ${IfNot} ${Errors}
      FileReadWord $0 $1
      ${If} ${Errors}
        StrCpy $1 0xFEFF
      ${EndIf}
      FileClose $0
      ${If} $1 <> 0xFEFF
        Delete "${SETUP_LOG_ASIDE}"
        Rename "${SETUP_LOG}" "${SETUP_LOG_ASIDE}"
      ${EndIf}
    ${EndIf}
  FunctionEnd
!macroend
!insertmacro SetAsideOtherLog ""
!insertmacro SetAsideOtherLog "un."

; A silent run must never wait for a click: Kestrum reads this variable of
; the process that loads it and writes its messages to the log instead.
!macro SilentKestrumWritesTheLog
  ${If} ${Silent}
    System::Call 'kernel32::SetEnvironmentVariable(t "SCRIVANTO_SETUP_LOG", t "${SETUP_LOG}") i'
  ${EndIf}
!macroend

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
  Call SetAsideOtherLog
  !insertmacro SilentKestrumWritesTheLog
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
  ${If} ${Silent}
    Call CheckInstallFolder
    ${If} $0 != ""
      SetErrorLevel 2
      Quit
    ${EndIf}
  ${EndIf}
FunctionEnd

; The folders where an uninstaller's removal, or the setup's own files, would
; harm the system: Windows' folder and everything in it, a drive's root and
; the program-files folders themselves. $1 = the full path; $0 = the reason,
; empty when the folder may hold Scrivanto.
Function RefusalOfFolder
  StrCpy $0 ""
  StrLen $2 $WINDIR
  StrCpy $3 $1 $2
  StrCpy $4 $1 1 $2
  StrCpy $5 $1 "" 1
  ${If} $3 == $WINDIR
  ${AndIf} $4 == ""
    StrCpy $0 "it is the Windows folder"
  ${ElseIf} $3 == $WINDIR
  ${AndIf} $4 == "\"
    StrCpy $0 "it is inside the Windows folder"
  ${ElseIf} $5 == ":"
  ${OrIf} $5 == ":\"
    StrCpy $0 "it is the root of a drive"
  ${ElseIf} $1 == $PROGRAMFILES
  ${OrIf} $1 == $PROGRAMFILES64
  ${OrIf} $1 == $COMMONFILES
  ${OrIf} $1 == $COMMONFILES64
    StrCpy $0 "it is a folder of the system for all programs"
  ${EndIf}
FunctionEnd

; Stops at a system folder, and asks before installing into a folder that
; already holds files (a silent setup goes on: the files stay untouched).
; $0 = empty when the setup may go on. It sets no exit code: an interactive
; setup stays on its page, and one set there would outlast the installation
; into the folder the user chooses next.
Function CheckInstallFolder
  ; "C:" alone is the current folder of drive C to GetFullPathName.
  StrCpy $1 $INSTDIR "" 1
  ${If} $1 == ":"
  ${OrIf} $1 == ":\"
    StrCpy $2 0
  ${Else}
    System::Call 'kernel32::GetFullPathName(t "$INSTDIR", i ${NSIS_MAX_STRLEN}, t .r1, p 0) i .r2'
  ${EndIf}
  ${If} $2 == 0
    StrCpy $1 $INSTDIR
  ${EndIf}
  Call RefusalOfFolder
  ${If} $0 != ""
    !insertmacro Report "Scrivanto cannot be installed in $1: $0."
    MessageBox MB_ICONSTOP|MB_OK "Scrivanto cannot be installed in $1: $0. Choose a folder of its own." /SD IDOK
    Return
  ${EndIf}
  ${DirState} "$INSTDIR" $2
  ${If} $2 == 1
    !insertmacro Report "$INSTDIR already holds files; the setup and the uninstaller leave them as they are."
    MessageBox MB_ICONQUESTION|MB_YESNO "$INSTDIR already holds files. The setup adds its own beside them and the uninstaller removes only those. Install there?" /SD IDYES IDYES +2
    StrCpy $0 "declined"
  ${EndIf}
FunctionEnd

Function LeaveDirectoryPage
  Call CheckInstallFolder
  ${If} $0 != ""
    Abort
  ${EndIf}
FunctionEnd

Function un.onInit
  Call un.SetAsideOtherLog
  !insertmacro SilentKestrumWritesTheLog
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

; A name from the list of what the setup created, safe to remove: inside the
; install folder. $1 = the name; $0 = 1 when safe.
!macro NameInsideInstallFolder PREFIX
  Function ${PREFIX}NameInsideInstallFolder
    !if "${PREFIX}" == "un."
      ${UnStrStr} $0 $1 ".."
      ${UnStrStr} $3 $1 ":"
    !else
      ${StrStr} $0 $1 ".."
      ${StrStr} $3 $1 ":"
    !endif
    StrCpy $2 $1 1
    ${If} $0 != ""
    ${OrIf} $2 == "\"
    ${OrIf} $2 == "/"
    ${OrIf} $3 != ""
    ${OrIf} $1 == ""
      StrCpy $0 0
    ${Else}
      StrCpy $0 1
    ${EndIf}
  FunctionEnd
!macroend
!insertmacro NameInsideInstallFolder ""
!insertmacro NameInsideInstallFolder "un."

; Whoever can write in the install folder (one chosen outside Program Files)
; may put a junction or a symbolic link in place of one of its folders before
; an administrator removes Scrivanto; a removal through it would delete
; files of the same names wherever it leads. $R1 = a path; $0 = 1 when it is
; a reparse point, which both are.
!macro IsReparsePoint PREFIX
  Function ${PREFIX}IsReparsePoint
    StrCpy $0 0
    System::Call 'kernel32::GetFileAttributes(t "$R1") i .R3'
    ${If} $R3 != -1
      IntOp $R3 $R3 & 0x400
      ${If} $R3 != 0
        StrCpy $0 1
      ${EndIf}
    ${EndIf}
  FunctionEnd
!macroend
!insertmacro IsReparsePoint ""
!insertmacro IsReparsePoint "un."

; $1 = a name from the list, "" for the install folder itself; $0 = 1 when
; the install folder, a folder on the way or the name itself is a reparse
; point, then named by $R1.
!macro NameCrossesLink PREFIX
  Function ${PREFIX}NameCrossesLink
    StrCpy $R1 $INSTDIR
    StrCpy $R2 $1
    ${Do}
      Call ${PREFIX}IsReparsePoint
      ${If} $0 == 1
      ${OrIf} $R2 == ""
        ${Break}
      ${EndIf}
      ; The next step of the name ends at "\" or "/", which Windows takes alike.
      StrCpy $R3 0
      ${Do}
        StrCpy $R4 $R2 1 $R3
        ${If} $R4 == ""
        ${OrIf} $R4 == "\"
        ${OrIf} $R4 == "/"
          ${Break}
        ${EndIf}
        IntOp $R3 $R3 + 1
      ${Loop}
      StrCpy $R4 $R2 $R3
      StrCpy $R1 "$R1\$R4"
      IntOp $R3 $R3 + 1
      StrCpy $R2 $R2 "" $R3
    ${Loop}
  FunctionEnd
!macroend
!insertmacro NameCrossesLink ""
!insertmacro NameCrossesLink "un."

!macro ReportLinkLeft PATH
  !insertmacro Report "${PATH} is left as it is: $R1 is a junction or symbolic link, so it may lead to files that are not Scrivanto's."
!macroend

; The identity of a file: its volume's serial number, its index there, its
; creation time and size, which a link, a hard link or another file put in
; its place does not share, whatever its attributes say (Wine shows a host's
; symbolic link to a file as a plain file, and deleting it there deletes
; what it leads to). The index alone is not enough under Wine: it is the
; host's inode number, which the host gives again to a file created after
; one was deleted, where NTFS's index carries a count of such reuses; the
; creation time of the new file differs, and no program can set the host's.
; $R1 = a path; $R6 = the identity, empty when it cannot be opened. Uses
; $R2-$R4 and $R7-$R9.
!macro FileIdentity PREFIX
  Function ${PREFIX}FileIdentity
    StrCpy $R6 ""
    ; Reading attributes only: a file another program holds open still answers.
    System::Call 'kernel32::CreateFileW(w R1, i 0x80, i 7, p 0, i 3, i 0, p 0) p .R7'
    ${If} $R7 P<> -1
      ; BY_HANDLE_FILE_INFORMATION: thirteen DWORDs.
      System::Call '*(i, i, i, i, i, i, i, i, i, i, i, i, i) p .R8'
      System::Call 'kernel32::GetFileInformationByHandle(p R7, p R8) i .R9'
      System::Call 'kernel32::CloseHandle(p R7)'
      ${If} $R9 <> 0
        System::Call '*$R8(i, i .R2, i .R3, i, i, i, i, i .R6, i, i .R4, i, i .R9, i .R7)'
        StrCpy $R6 "$R6-$R9-$R7-$R3-$R2-$R4"
      ${EndIf}
      System::Free $R8
    ${EndIf}
  FunctionEnd
!macroend
!insertmacro FileIdentity ""
!insertmacro FileIdentity "un."

; Removes one listed file, unless it is not the file the setup placed.
; $1 = its name, $7 = its recorded identity (may be empty); $0 = 0 when it
; is ours and stays (in use), counted in $FilesLeft; 1 when it is gone or was
; not ours to remove.
!macro RemoveListedFile PREFIX
  Function ${PREFIX}RemoveListedFile
    Call ${PREFIX}NameCrossesLink
    ${If} $0 == 1
      !insertmacro ReportLinkLeft "$INSTDIR\$1"
      Return
    ${EndIf}
    StrCpy $0 1
    ${IfNot} ${FileExists} "$INSTDIR\$1"
      Return
    ${EndIf}
    StrCpy $R1 "$INSTDIR\$1"
    Call ${PREFIX}FileIdentity
    ${If} $7 == ""
    ${AndIf} $TrustUnrecorded != 1
      !insertmacro Report "$INSTDIR\$1 is left as it is: the setup recorded no identity for it."
      Return
    ${ElseIf} $7 != ""
    ${AndIf} $R6 != $7
    ${AndIf} $R6 != ""
      !insertmacro Report "$INSTDIR\$1 is left as it is: it is no longer the file the setup placed (a link, or another file put in its place)."
      Return
    ${EndIf}
    ClearErrors
    ${If} $R6 != ""
      Delete "$INSTDIR\$1"
    ${Else}
      SetErrors
    ${EndIf}
    ${If} ${Errors}
      !insertmacro Report "$INSTDIR\$1 is in use and stays."
      IntOp $FilesLeft $FilesLeft + 1
      StrCpy $0 0
    ${EndIf}
  FunctionEnd
!macroend
!insertmacro RemoveListedFile ""
!insertmacro RemoveListedFile "un."

; Takes one line of the list: a file of ours is removed, a folder waits on
; the stack for the files to go. What has to stay is written to the next list
; ($9). $4 = the line.
!macro TakeListedLine PREFIX
  Function ${PREFIX}TakeListedLine
    StrCpy $6 $4 2
    StrCpy $1 $4 "" 2
    StrCpy $7 ""
    ${If} $4 == "D ."
    ${OrIf} $4 == "D .."
      Push $1
      FileWrite $9 "$4$\r$\n"
      Return
    ${EndIf}
    !if "${PREFIX}" == "un."
      ${UnStrStr} $7 $1 "$\t"
    !else
      ${StrStr} $7 $1 "$\t"
    !endif
    ${If} $7 != ""
      StrLen $0 $7
      IntOp $0 0 - $0
      StrCpy $1 $1 $0
      StrCpy $7 $7 "" 1
    ${EndIf}
    Call ${PREFIX}NameInsideInstallFolder
    ${If} $0 == 1
    ${AndIf} $6 == "F "
      Call ${PREFIX}RemoveListedFile
      ${If} $0 == 0
        FileWrite $9 "$4$\r$\n"
      ${EndIf}
    ${ElseIf} $0 == 1
    ${AndIf} $6 == "D "
      Push $1
      FileWrite $9 "$4$\r$\n"
    ${EndIf}
  FunctionEnd
!macroend
!insertmacro TakeListedLine ""
!insertmacro TakeListedLine "un."

; Removes what the list names: the files first, then the folders, deepest
; first and only when empty, then the install folder and the vendor folder
; above it where the setup created them and nothing else is left in them.
; Nothing is removed through a junction or symbolic link, nor the link, nor
; a file that is no longer the one the setup placed. A file in use stays and
; the rest go on; then the list keeps what stays (and the folders), and so
; does the uninstaller, so that it can run again: $FilesLeft counts them.
!macro RemoveInstalledFiles PREFIX
  Function ${PREFIX}RemoveInstalledFiles
    SetOutPath "$TEMP"
    StrCpy $FilesLeft 0
    StrCpy $8 ""
    Push "|end|"
    FileOpen $9 "$INSTDIR\${INSTALLED_LIST_NEXT}" w
    FileOpen $5 "$INSTDIR\${INSTALLED_LIST}" r
    ${Do}
      ClearErrors
      FileRead $5 $4
      ${If} ${Errors}
        ${Break}
      ${EndIf}
      ${TrimNewLines} "$4" $4
      ; The uninstaller goes last, and only when nothing else has to stay.
      StrCpy $1 $4 15
      StrCpy $6 $4 1 15
      ${If} $6 == "$\t"
        StrCpy $6 ""
      ${EndIf}
      ${If} $1 == "F Uninstall.exe"
      ${AndIf} $6 == ""
        StrCpy $8 $4
      ${Else}
        Call ${PREFIX}TakeListedLine
      ${EndIf}
    ${Loop}
    FileClose $5
    ${If} $8 != ""
      StrCpy $4 $8
      ${If} $FilesLeft == 0
        Call ${PREFIX}TakeListedLine
      ${Else}
        FileWrite $9 "$4$\r$\n"
      ${EndIf}
    ${EndIf}
    FileClose $9
    ${If} $FilesLeft == 0
      Delete "$INSTDIR\${INSTALLED_LIST_NEXT}"
      StrCpy $1 "${INSTALLED_LIST}"
      Call ${PREFIX}NameCrossesLink
      ${If} $0 == 1
        !insertmacro ReportLinkLeft "$INSTDIR\$1"
      ${Else}
        Delete "$INSTDIR\$1"
      ${EndIf}
    ${Else}
      Delete "$INSTDIR\${INSTALLED_LIST}"
      Rename "$INSTDIR\${INSTALLED_LIST_NEXT}" "$INSTDIR\${INSTALLED_LIST}"
    ${EndIf}
    ${Do}
      Pop $1
      ${If} $1 == "|end|"
        ${Break}
      ${ElseIf} $1 == ".."
        ${GetParent} "$INSTDIR" $R1
        Call ${PREFIX}IsReparsePoint
        ${If} $0 == 1
          !insertmacro ReportLinkLeft $R1
        ${Else}
          RMDir $R1
        ${EndIf}
      ${Else}
        StrCpy $R5 "$INSTDIR\$1"
        ${If} $1 == "."
          StrCpy $1 ""
          StrCpy $R5 $INSTDIR
        ${EndIf}
        Call ${PREFIX}NameCrossesLink
        ${If} $0 == 1
          !insertmacro ReportLinkLeft $R5
        ${Else}
          RMDir $R5
        ${EndIf}
      ${EndIf}
    ${Loop}
  FunctionEnd
!macroend
!insertmacro RemoveInstalledFiles ""
!insertmacro RemoveInstalledFiles "un."

; Adds each placed file's identity to its line of the list.
Function RecordIdentities
  FileOpen $9 "$INSTDIR\${INSTALLED_LIST_NEXT}" w
  FileOpen $5 "$INSTDIR\${INSTALLED_LIST}" r
  ${Do}
    ClearErrors
    FileRead $5 $4
    ${If} ${Errors}
      ${Break}
    ${EndIf}
    ${TrimNewLines} "$4" $4
    StrCpy $6 $4 2
    StrCpy $1 $4 "" 2
    ${If} $6 == "F "
      StrCpy $R1 "$INSTDIR\$1"
      Call FileIdentity
      StrCpy $4 "$4$\t$R6"
    ${EndIf}
    FileWrite $9 "$4$\r$\n"
  ${Loop}
  FileClose $5
  FileClose $9
  Delete "$INSTDIR\${INSTALLED_LIST}"
  Rename "$INSTDIR\${INSTALLED_LIST_NEXT}" "$INSTDIR\${INSTALLED_LIST}"
FunctionEnd

; Records a file or folder the setup created. $0 = "F name" or "D name"
Function RecordInstalled
  FileWrite $InstalledList "$0$\r$\n"
FunctionEnd

; $0 = the name of ours that someone else's file already has
!macro ReportTakenName
  !insertmacro Report "$INSTDIR\$0 is already there and is not the setup's own; nothing is installed."
  MessageBox MB_ICONSTOP|MB_OK "$INSTDIR\$0 is already there and is not the setup's own. Choose another folder." /SD IDOK
!macroend

; A file of ours whose name is already taken is someone else's: the setup
; neither replaces it nor registers it, and stops. $0 = the name
Function RefuseTakenName
  ${If} ${FileExists} "$INSTDIR\$0"
    !insertmacro ReportTakenName
    Call StopAndTakeBack
  ${EndIf}
FunctionEnd

; Claims the name of one of our files, before the file is placed, so that
; stopping half-way takes it back.
!macro ClaimFile NAME
  StrCpy $0 "${NAME}"
  Call RefuseTakenName
  StrCpy $0 "F ${NAME}"
  Call RecordInstalled
!macroend

; Places one of our files (its folder already exists) and records it.
!macro PlaceFile SOURCE NAME
  !insertmacro ClaimFile "${NAME}"
  File "/oname=${NAME}" "${SOURCE}"
!macroend

!macro ClaimDriverFile NAME
  !insertmacro ClaimFile "DriverFiles\${NAME}"
!macroend

; Creates one of our folders and records it; one that exists is used as it
; is. Either way it takes the install folder's protection, as our files go
; into it: one that was there before may let users change what it holds.
; $0 = the name relative to the install folder
Function PlaceFolder
  StrCpy $1 $0
  Call NameCrossesLink
  ${If} $0 == 1
    !insertmacro ReportLinkRefused $R1
    Call StopAndTakeBack
  ${EndIf}
  StrCpy $0 $1
  StrCpy $R1 "$INSTDIR\$0"
  ${IfNot} ${FileExists} "$R1\*"
    CreateDirectory $R1
    StrCpy $0 "D $0"
    Call RecordInstalled
  ${EndIf}
  Call ProtectFolder
  ${If} $0 == 0
    !insertmacro ReportUnprotected $R1
    Call StopAndTakeBack
  ${EndIf}
FunctionEnd

!macro PlaceFolderNamed NAME
  StrCpy $0 "${NAME}"
  Call PlaceFolder
!macroend

; The folder already holds a list: files an uninstall had to leave (in use)
; when the uninstall entry, which only administrators can write, names this
; folder; they are removed first. Any other list is someone else's file.
Function TakeBackLeftovers
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != $INSTDIR
    StrCpy $0 "${INSTALLED_LIST}"
    !insertmacro ReportTakenName
    SetErrorLevel 2
    Quit
  ${EndIf}
  !insertmacro Report "$INSTDIR holds files that an earlier uninstall had to leave; the setup removes them first."
  Call RemoveInstalledFiles
  ${If} $FilesLeft > 0
    !insertmacro Report "Files of the earlier installation in $INSTDIR are still in use (named above); nothing is installed. Close the programs that use them and run the setup again."
    MessageBox MB_ICONSTOP|MB_OK "Files of the earlier installation in $INSTDIR are still in use; nothing is installed. Close the programs that use them and run the setup again." /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
FunctionEnd

; Gives a folder of ours Program Files' protection before anything is placed
; in it, so that every file the setup places there inherits it. A folder
; that cannot take it (a volume without permissions) is refused: users could
; change what the spooler and administrators run from it.
; $R1 = the folder; $0 = 0 when it could not be protected, $3 = the system's
; error code.
Function ProtectFolder
  System::Call 'advapi32::ConvertStringSecurityDescriptorToSecurityDescriptorW(w "${INSTALL_FOLDER_SDDL}", i 1, *p .r1, p 0) i .r0 ?e'
  Pop $3
  ${If} $0 <> 0
    System::Call 'advapi32::SetFileSecurityW(w R1, i ${PROTECTED_DACL_INFORMATION}, p r1) i .r0 ?e'
    Pop $3
    System::Call 'kernel32::LocalFree(p r1)'
  ${EndIf}
FunctionEnd

; Remembers the DACL of an install folder that was there before.
Function RememberFolderDacl
  System::Call 'advapi32::GetNamedSecurityInfoW(w "$INSTDIR", i 1, i 4, p 0, p 0, p 0, p 0, *p .r6) i .r7'
  ${If} $7 == 0
    System::Call 'advapi32::ConvertSecurityDescriptorToStringSecurityDescriptorW(p r6, i 1, i 4, *p .r7, p 0) i .r8'
    ${If} $8 <> 0
      System::Call 'kernel32::lstrcpynW(w .s, p r7, i ${NSIS_MAX_STRLEN})'
      Pop $FormerFolderDacl
      System::Call 'kernel32::LocalFree(p r7)'
    ${EndIf}
    System::Call 'kernel32::LocalFree(p r6)'
  ${EndIf}
FunctionEnd

; Gives a folder that was there before the DACL it had, inheritance
; included, when the setup stops: a setup that installs nothing changes
; nothing.
Function RestoreFolderDacl
  ${If} $FormerFolderDacl == ""
    Return
  ${EndIf}
  System::Call 'advapi32::ConvertStringSecurityDescriptorToSecurityDescriptorW(w "$FormerFolderDacl", i 1, *p .r1, p 0) i .r0'
  ${If} $0 <> 0
    System::Call 'advapi32::GetSecurityDescriptorDacl(p r1, *i .r2, *p .r3, *i .r4) i .r0'
    ; DACL_SECURITY_INFORMATION with UNPROTECTED_ or PROTECTED_DACL_SECURITY_INFORMATION.
    StrCpy $5 0x20000004
    StrCpy $6 $FormerFolderDacl 3
    ${If} $6 == "D:P"
      StrCpy $5 0x80000004
    ${EndIf}
    System::Call 'advapi32::SetNamedSecurityInfoW(w "$INSTDIR", i 1, i r5, p 0, p 0, p r3, p 0) i .r0'
    System::Call 'kernel32::LocalFree(p r1)'
  ${EndIf}
FunctionEnd

; Creates and protects the install folder and starts the list, recording the
; folders made for it.
Function StartInstalledList
  StrCpy $TrustUnrecorded 0
  ${If} ${FileExists} "$INSTDIR\${INSTALLED_LIST}"
    Call TakeBackLeftovers
  ${EndIf}
  ; The name the list is rewritten through is ours too.
  StrCpy $0 "${INSTALLED_LIST_NEXT}"
  ${If} ${FileExists} "$INSTDIR\$0"
    !insertmacro ReportTakenName
    SetErrorLevel 2
    Quit
  ${EndIf}
  ${GetParent} "$INSTDIR" $5
  StrCpy $2 ""
  ${IfNot} ${FileExists} "$5\*"
    StrCpy $2 "D ..$\r$\n"
  ${EndIf}
  StrCpy $4 ""
  ${IfNot} ${FileExists} "$INSTDIR\*"
    StrCpy $4 "D .$\r$\n"
  ${EndIf}
  StrCpy $FormerFolderDacl ""
  ${If} $4 == ""
    StrCpy $1 ""
    Call NameCrossesLink
    ${If} $0 == 1
      !insertmacro ReportLinkRefused $INSTDIR
      SetErrorLevel 2
      Quit
    ${EndIf}
    Call RememberFolderDacl
  ${EndIf}
  CreateDirectory "$INSTDIR"
  StrCpy $R1 $INSTDIR
  Call ProtectFolder
  ${If} $0 == 0
    !insertmacro ReportUnprotected $INSTDIR
    ${If} $4 != ""
      RMDir "$INSTDIR"
    ${EndIf}
    ${If} $2 != ""
      RMDir "$5"
    ${EndIf}
    Call RestoreFolderDacl
    SetErrorLevel 2
    Quit
  ${EndIf}
  StrCpy $TrustUnrecorded 1
  SetOutPath "$INSTDIR"
  FileOpen $InstalledList "$INSTDIR\${INSTALLED_LIST}" w
  FileWrite $InstalledList "$2$4"
FunctionEnd

; Stops the setup before anything but our files changed, taking them back.
Function StopAndTakeBack
  FileClose $InstalledList
  Call RemoveInstalledFiles
  Call RestoreFolderDacl
  SetErrorLevel 2
  Quit
FunctionEnd

; The Kestrum.dll the setup or uninstaller carries, unpacked into its own
; private folder: never the one in the install folder, which may not be the
; one the setup placed.
!macro PrivateKestrum
  InitPluginsDir
  SetOutPath "$PLUGINSDIR"
  File "${SETUP_KESTRUM}"
!macroend

; Stops before anything is placed when the printer is already installed:
; Kestrum does not install over an installation.
Function StopWhenInstalled
  !insertmacro PrivateKestrum
  System::Call '"$PLUGINSDIR\Kestrum.dll"::IsInstalled(p $HWNDPARENT, i 0, i 0) i .r0 ? u'
  ${If} $0 == 0
    !insertmacro Report "Scrivanto is already installed; uninstall it first."
  MessageBox MB_ICONSTOP|MB_OK "Scrivanto is already installed; uninstall it first." /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
FunctionEnd

; Stops the setup for a driver file the system does not have, taking back the
; files placed so far: nothing else has been changed yet.
; $0 = the missing file
Function StopWithoutDriverFile
  !insertmacro Report "The PostScript driver file $0 was not found on this system; nothing is installed."
  MessageBox MB_ICONSTOP|MB_OK "The PostScript driver file $0 was not found on this system." /SD IDOK
  Call StopAndTakeBack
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

; The files of one edition, its monitor where Kestrum looks for the monitor
; of that system's spooler. tools/make-windows-setup lists Ghostscript's own
; folders, where the edition has them (the DLL carries them compiled in),
; file by file, so that each is recorded.
!macro EditionFiles EDITION GSDLL MONITORDIR
  !insertmacro PlaceFile "${EDITION}\Scrivanto.exe" "Scrivanto.exe"
  !insertmacro PlaceFile "${SETUP_KESTRUM}" "Kestrum.dll"
  !insertmacro PlaceFile "${EDITION}\${GSDLL}" "${GSDLL}"
  !if /FileExists "${EDITION}\ghostscript-files.nsh"
    !include "${EDITION}\ghostscript-files.nsh"
  !endif
  !insertmacro PlaceFolderNamed "DriverFiles"
  !insertmacro PlaceFolderNamed "${MONITORDIR}"
  !insertmacro PlaceFile "${EDITION}\Tavrolmonnt.dll" "${MONITORDIR}\Tavrolmonnt.dll"
!macroend

Section "Scrivanto"
  Call StopWhenInstalled
  Call StartInstalledList
  ${If} ${RunningX64}
    !ifdef EDITION64
      !insertmacro EditionFiles "${EDITION64}" gsdll64.dll "DriverFiles\x64"
    !endif
  ${Else}
    !ifdef EDITION32
      !insertmacro EditionFiles "${EDITION32}" gsdll32.dll "DriverFiles"
    !endif
  ${EndIf}
  !insertmacro PlaceFile "${PPD}" "DriverFiles\ScrivantoPRN.PPD"
  !insertmacro ForEachDriverFile ClaimDriverFile
  ${If} $UnderWine == 1
    Call CopyWineDriverFiles
  ${Else}
    Call CopyWindowsDriverFiles
  ${EndIf}

  !insertmacro ClaimFile "Uninstall.exe"
  FileClose $InstalledList
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  Call RecordIdentities
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Scrivanto"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Tavrol"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "2.0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  ; Also how a later setup knows the leftovers of an uninstall here for its own.
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"

  ; Kestrum shows its own message for every failure (silent: writes it to
  ; the log); 0 means installed.
  System::Call '"$INSTDIR\Kestrum.dll"::InstallPrinter(p $HWNDPARENT, i 0, i 0) i .r0 ? u'
  ${If} $0 != 0
    !insertmacro Report "The printer could not be installed (Kestrum returned $0); the setup takes its files back."
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    Call RemoveInstalledFiles
    Call RestoreFolderDacl
    SetErrorLevel 1
    Abort "The printer could not be installed."
  ${EndIf}
  !insertmacro Report "The printer Scrivanto is installed in $INSTDIR."
SectionEnd

Section "Uninstall"
  !insertmacro PrivateKestrum
  System::Call '"$PLUGINSDIR\Kestrum.dll"::RemovePrinter(p $HWNDPARENT, i 0, i 0) i .r0 ? u'
  ${If} $0 != 0
    !insertmacro Report "The printer could not be removed (Kestrum returned $0); the files stay."
    SetErrorLevel 1
    Abort "The printer could not be removed."
  ${EndIf}
  ; A removal that reports success while the printer stays would leave a
  ; printer whose program is gone.
  System::Call '"$PLUGINSDIR\Kestrum.dll"::IsInstalled(p $HWNDPARENT, i 0, i 0) i .r0 ? u'
  ${If} $0 == 0
    !insertmacro Report "The printer Scrivanto is still installed after its removal; the files stay."
    SetErrorLevel 1
    Abort "The printer could not be removed."
  ${EndIf}
  ${If} $UnderWine == 1
    Call un.DeleteWineDriverFiles
  ${EndIf}
  Call un.RemoveInstalledFiles
  ${If} $FilesLeft > 0
    !insertmacro Report "The printer is removed, but $FilesLeft files of Scrivanto in $INSTDIR are in use and stay (each is named above), with the uninstaller and its entry. Close the programs that use them and run the uninstaller again, or a new setup into this folder takes them back."
    MessageBox MB_ICONEXCLAMATION|MB_OK "The printer is removed, but $FilesLeft files of Scrivanto in $INSTDIR are in use and stay (%TEMP%\Scrivanto-setup.log names them). Close the programs that use them and run the uninstaller again." /SD IDOK
    SetErrorLevel ${EXIT_FILES_LEFT}
  ${Else}
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    !insertmacro Report "Scrivanto is removed from $INSTDIR."
  ${EndIf}
SectionEnd
