# SPDX-License-Identifier: AGPL-3.0-or-later
# Lays out what a setup program places beside Kestrum.dll, with the real
# monitor and the job receiver standing in for Scrivanto.exe (the real
# program and Ghostscript's DLL wait in product\). The driver files are
# placeholders: RAW jobs need none.
# Usage: cmake -DLAYOUT=dir -DLIBRARY=Kestrum.dll -DMONITOR=Tavrolmonnt.dll
#   -DMONITOR_FOLDER=DriverFiles[/x64] -DRECEIVER=job_receiver.exe
#   -DSTALLED=stalled_receiver.exe -DPRODUCT=Scrivanto.exe -DGHOSTSCRIPT=gsdllNN.dll
#   -P make_monitor_layout.cmake
set(driver_files PSCRIPT5.DLL PS5UI.DLL PSCRIPT.HLP ScrivantoPRN.PPD PSCRIPT.NTF PSCRPTFE.NTF)
file(REMOVE_RECURSE ${LAYOUT})
file(MAKE_DIRECTORY ${LAYOUT}/DriverFiles)
file(COPY ${LIBRARY} ${STALLED} DESTINATION ${LAYOUT})
file(COPY_FILE ${RECEIVER} ${LAYOUT}/Scrivanto.exe)
file(COPY ${PRODUCT} ${GHOSTSCRIPT} DESTINATION ${LAYOUT}/product)
foreach(file ${driver_files})
  file(WRITE ${LAYOUT}/DriverFiles/${file} "placeholder driver file ${file}\n")
endforeach()
file(COPY ${MONITOR} DESTINATION ${LAYOUT}/${MONITOR_FOLDER})
