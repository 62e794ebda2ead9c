; The Windows installer: the app in Program Files with a Start menu entry, the VST3 bundle in
; Common Files\VST3, the user guide beside the app, and an uninstaller that removes exactly that.
; makensis -DVERSION=... -DAPP=QUILLBECK.exe -DVST3=QUILLBECK.vst3 -DGUIDE=folder -DLICENSE=file
;          -DICON=file.ico -DOUTFILE=setup.exe quillbeck.nsi
Target amd64-unicode ; a 64-bit installer: it runs where the app can, and sees 64-bit Windows as it is
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\QUILLBECK"

Name "QUILLBECK ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\QUILLBECK"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
Icon "${ICON}"
UninstallIcon "${ICON}"
LicenseData "${LICENSE}"
BrandingText "QUILLBECK ${VERSION}"

Page license
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
    SetRegView 64
    SetShellVarContext all
FunctionEnd

Function un.onInit
    SetRegView 64
    SetShellVarContext all
FunctionEnd

Section "QUILLBECK"
    SetOutPath "$INSTDIR"
    File "${APP}"
    File "/oname=LICENSE.txt" "${LICENSE}"
    SetOutPath "$INSTDIR\guide"
    File "${GUIDE}\guide.html"
    SetOutPath "$INSTDIR\guide\pictures"
    File "${GUIDE}\pictures\*.png"

    ; Where every VST3 host looks.
    SetOutPath "$COMMONFILES64\VST3"
    File /r "${VST3}"
    ; Marked as the build would on Windows: Explorer then shows the bundle with its icon.
    SetFileAttributes "$COMMONFILES64\VST3\QUILLBECK.vst3\desktop.ini" SYSTEM|HIDDEN
    SetFileAttributes "$COMMONFILES64\VST3\QUILLBECK.vst3" SYSTEM

    SetOutPath "$INSTDIR"
    CreateShortcut "$SMPROGRAMS\QUILLBECK.lnk" "$INSTDIR\QUILLBECK.exe"
    WriteUninstaller "$INSTDIR\Uninstall QUILLBECK.exe"

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "QUILLBECK"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\QUILLBECK.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "QUILLBECK"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall QUILLBECK.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall QUILLBECK.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only what the installer put there: a folder the user chose keeps anything else in it, and the
; takes and settings in the user's own folders stay.
Section "Uninstall"
    Delete "$SMPROGRAMS\QUILLBECK.lnk"
    RMDir /r "$COMMONFILES64\VST3\QUILLBECK.vst3"
    RMDir "$COMMONFILES64\VST3" ; only when no other plug-in is there
    Delete "$INSTDIR\guide\pictures\*.png"
    RMDir "$INSTDIR\guide\pictures"
    Delete "$INSTDIR\guide\guide.html"
    RMDir "$INSTDIR\guide"
    Delete "$INSTDIR\QUILLBECK.exe"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\Uninstall QUILLBECK.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
